/*
 * Runs file prompts through DialogPrompts and a PortalFileChooser, and checks both the path that
 * comes back and the request that reached the portal. The portal process is steered over its
 * pipes: a line written to it sets the coming answer, and the lines it prints are an
 * acknowledgement and later a JSON record of the request. A test that needs the portal starts it
 * and sets the answer before the chooser settles, runs the prompt's task to its end, then reads
 * the record. Without a portal the question must come out of DialogPrompts::asked instead.
 */
#include "applocale.h"
#include "dialogprompts.h"
#include "localesettings.h"
#include "portalfilechooser.h"
#include "portalprocess.h"
#include "privatebus.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The file questions go to the desktop's chooser, a stand-in portal running
// as a separate process on the test's private session bus: what it is asked
// and what its answer becomes.
class TestPortalFileChooser : public QObject
{
    Q_OBJECT

    PortalProcess m_portal;

    // The argument is the colour scheme that the appearance tests vary; it stays fixed here
    // because no file question depends on it.
    bool startPortal() { return m_portal.startPortal(QStringLiteral(FAKEPORTAL_PATH), { u"0"_s }); }

    // Sets the portal's answer: "uri <uri>" or "cancel".
    bool setAnswer(const QByteArray &answer)
    {
        m_portal.write(answer + '\n');
        // One read may bring only part of a line, so this loops until a whole one is there. The
        // five seconds limit each wait, not the loop as a whole.
        while (!m_portal.canReadLine()) {
            if (!m_portal.waitForReadyRead(5000))
                return false;
        }
        // Reading the acknowledgement also removes it from the output. Left there, it would be the
        // line takeRequest() reads and fails to parse as JSON.
        return m_portal.readLine().trimmed() == "answer set";
    }

    // The portal's record of the last request.
    QJsonObject takeRequest()
    {
        while (!m_portal.canReadLine()) {
            if (!m_portal.waitForReadyRead(5000))
                return {};
        }
        // A timeout and a line that is not a JSON object both give an empty object, so a missing
        // record shows up as a wrong "method" in the caller.
        return QJsonDocument::fromJson(m_portal.readLine()).object();
    }

    // Runs an event loop until the task ends, so bus replies and signals are still delivered
    // meanwhile. The caller keeps the task in a variable, as a temporary does not bind to the
    // reference.
    template<typename T> static T wait(QCoro::Task<T> &task) { return QCoro::waitFor(task); }

private Q_SLOTS:
    void initTestCase() { REQUIRE_SESSION_BUS_OR_SKIP(); }

    // Runs after each data row too, even a failed one, so no portal or unread output carries over
    // to the next.
    void cleanup() { m_portal.stopPortal(); }

    void withoutAPortalTheToolkitsDialogAnswers()
    {
        PortalFileChooser chooser;
        chooser.settle();
        QVERIFY(!chooser.isAvailable());

        DialogPrompts prompts;
        prompts.setFileChooser(&chooser);
        QSignalSpy asked(&prompts, &DialogPrompts::asked);
        // Connected before the prompt starts, so that the question cannot be missed. The slot
        // plays the user: it picks a URL, which the prompt returns as a plain path, and closes the
        // dialog.
        connect(&prompts, &DialogPrompts::asked, &prompts, [](Question *question) {
            QCOMPARE(question->kind(), Question::Kind::OpenFile);
            question->chooseFile(QUrl(u"file:///tmp/a.json"_s));
            question->finish();
        });
        auto path = prompts.chooseFileToOpen({ u"txt"_s, u"json"_s });
        QCOMPARE(wait(path), std::optional<QString>(u"/tmp/a.json"_s));
        QCOMPARE(asked.count(), 1);
    }

    void savesAndOpensThroughThePortal_data()
    {
        QTest::addColumn<AppLocale>("language");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("acceptLabel");
        QTest::addColumn<QString>("filterName");
        QTest::addColumn<QString>("allFiles");
        QTest::newRow("save, English") << AppLocale::en << true << u"Save to File"_s << u"Save"_s
                                       << u"Timer lists"_s << u"All files"_s;
        QTest::newRow("save, Japanese") << AppLocale::ja << true << u"ファイルに保存"_s << u"保存"_s
                                        << u"タイマーリスト"_s << u"すべてのファイル"_s;
        // An empty accept label stands for a key that is absent, since a missing JSON value reads
        // as an empty string.
        QTest::newRow("open, English") << AppLocale::en << false << u"Load Timer List"_s
                                       << QString() << u"Timer lists"_s << u"All files"_s;
        QTest::newRow("open, Japanese")
            << AppLocale::ja << false << u"タイマーリストを読み込む"_s << QString()
            << u"タイマーリスト"_s << u"すべてのファイル"_s;
    }

    void savesAndOpensThroughThePortal()
    {
        QFETCH(AppLocale, language);
        QFETCH(bool, save);
        QFETCH(QString, title);
        QFETCH(QString, acceptLabel);
        QFETCH(QString, filterName);
        QFETCH(QString, allFiles);
        QVERIFY(startPortal());
        // A name that needs encoding in the URI.
        QVERIFY(setAnswer("uri file:///tmp/%E3%81%82%20b/rudozu_A.txt"));

        PortalFileChooser chooser;
        chooser.setParentWindow(u"x11:2a0000b"_s);
        chooser.settle();
        QVERIFY(chooser.isAvailable());
        LocaleSettings locale;
        locale.setLocale(language);
        DialogPrompts prompts;
        prompts.setFileChooser(&chooser);
        // The toolkit's dialog is not asked.
        QSignalSpy fallback(&prompts, &DialogPrompts::asked);

        const QStringList extensions { u"txt"_s, u"json"_s };
        // Only saving passes a title. For opening, the expected title is one the prompt picks
        // itself in the language set above.
        auto task = save ? prompts.chooseFileToSave(title, u"rudozu_A.txt"_s, extensions)
                         : prompts.chooseFileToOpen(extensions);
        // The escapes are decoded on the way back: %E3%81%82 becomes あ and %20 a space.
        QCOMPARE(wait(task), std::optional<QString>(u"/tmp/あ b/rudozu_A.txt"_s));
        QCOMPARE(fallback.count(), 0);

        const QJsonObject request = takeRequest();
        QCOMPARE(request[u"method"_s].toString(), save ? u"SaveFile"_s : u"OpenFile"_s);
        QCOMPARE(request[u"title"_s].toString(), title);
        QCOMPARE(request[u"parent"_s].toString(), u"x11:2a0000b"_s);
        const QJsonObject options = request[u"options"_s].toObject();
        QCOMPARE(options[u"accept_label"_s].toString(), acceptLabel);
        QVERIFY(options[u"modal"_s].toBool());
        // A filter is a name with a list of pairs, 0 going with a glob pattern. The extensions txt
        // and json share one filter, in the order given, and that filter is the preselected one.
        const QJsonArray listFilter { filterName,
            QJsonArray { QJsonArray { 0, u"*.txt"_s }, QJsonArray { 0, u"*.json"_s } } };
        const QJsonArray everything { allFiles, QJsonArray { QJsonArray { 0, u"*"_s } } };
        QCOMPARE(options[u"filters"_s].toArray(), (QJsonArray { listFilter, everything }));
        QCOMPARE(options[u"current_filter"_s].toArray(), listFilter);
        if (save) {
            QCOMPARE(options[u"current_name"_s].toString(), u"rudozu_A.txt"_s);
            // The folder travels as a null-terminated byte string, so the recorded text ends in a
            // null character.
            QCOMPARE(
                options[u"current_folder"_s].toString(), ExportModel::suggestedFolder() + QChar(0));
        } else {
            QVERIFY(!options.contains(u"current_name"_s));
        }
    }

    void aCancelledChooserGivesNothing()
    {
        QVERIFY(startPortal());
        QVERIFY(setAnswer("cancel"));
        PortalFileChooser chooser;
        chooser.settle();
        DialogPrompts prompts;
        prompts.setFileChooser(&chooser);
        auto task = prompts.chooseFileToSave(u"Save to File"_s, u"x.txt"_s, { u"txt"_s });
        QCOMPARE(wait(task), std::nullopt);
        // The record proves that the empty result follows a request the portal really received.
        QCOMPARE(takeRequest()[u"method"_s].toString(), u"SaveFile"_s);
    }
};

QTEST_GUILESS_MAIN(TestPortalFileChooser)
#include "tst_portalfilechooser.moc"
