#include "dialogprompts.h"
#include "exportmodel.h"
#include "localesettings.h"
#include "recordingclipboard.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

template<typename T> T answerOf(QCoro::Task<T> &task)
{
    QCoreApplication::sendPostedEvents();
    Q_ASSERT(task.isReady());
    return QCoro::waitFor(task);
}

// The description of the failure that the task ended with.
QCoro::Task<QString> failureOf(QCoro::Task<std::optional<QString>> &task)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

} // namespace

class TestDialogPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionsNobodyListensToAreDismissed()
    {
        // A question without a dialog is the program's fault: it is named in a
        // warning, never silently taken as "no".
        for (const char *question : { "confirmRequested", "importSourceRequested",
                 "importTextRequested", "saveFileRequested" })
            QTest::ignoreMessage(QtWarningMsg,
                qPrintable(
                    u"No dialog answers "_s + QLatin1StringView(question) + u" - dismissed"_s));
        DialogPrompts prompts;
        auto confirmed = prompts.confirm(u"t"_s, u"c"_s);
        auto source = prompts.chooseImportSource();
        auto text = prompts.enterImportText({});
        auto path = prompts.chooseFileToSave(u"t"_s, u"n"_s, { u"txt"_s });
        QVERIFY(!answerOf(confirmed));
        QCOMPARE(answerOf(source), std::nullopt);
        QCOMPARE(answerOf(text), std::nullopt);
        QCOMPARE(answerOf(path), std::nullopt);
    }

    void answersGoToTheirQuestions()
    {
        DialogPrompts prompts;
        QSignalSpy confirms(&prompts, &DialogPrompts::confirmRequested);
        QSignalSpy sources(&prompts, &DialogPrompts::importSourceRequested);
        auto first = prompts.confirm(u"Delete \"A\"?"_s, u"Sure?"_s);
        auto second = prompts.confirm(u"Update \"B\"?"_s, u"Sure?"_s);
        auto source = prompts.chooseImportSource();
        QCOMPARE(confirms.count(), 2);
        QCOMPARE(confirms.at(0).at(1).toString(), u"Delete \"A\"?"_s);
        const int firstId = confirms.at(0).at(0).toInt();
        const int secondId = confirms.at(1).at(0).toInt();
        QVERIFY(firstId != secondId);

        prompts.answer(secondId, true);
        prompts.answer(secondId, false); // answered already
        prompts.answer(firstId, u"yes"_s); // only true is OK
        prompts.answer(sources.at(0).at(0).toInt(), u"text"_s);
        QVERIFY(!answerOf(first));
        QVERIFY(answerOf(second));
        QCOMPARE(answerOf(source), std::optional(ImportSource::Text));
    }

    // What Qt Quick's file dialog hands back for what was typed into it, in
    // its folder /home/u/Documents.
    void fileDialogAnswers_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("path");
        const QString folder = u"file:///home/u/Documents"_s;
        QTest::newRow("chosen file") << QUrl(folder + u"/a.txt"_s) << u"/home/u/Documents/a.txt"_s;
        QTest::newRow("typed into a sub-folder")
            << QUrl(folder + u"/lists/a"_s) << u"/home/u/Documents/lists/a"_s;
        QTest::newRow("typed from home") << QUrl(folder + u"/~/a"_s) << u"~/a"_s;
        QTest::newRow("typed whole path") << QUrl(folder + u"//srv/a.txt"_s) << u"/srv/a.txt"_s;
        QTest::newRow("relative, no scheme") << QUrl(u"a.txt"_s) << u"/home/u/Documents/a.txt"_s;
        // As Qt Quick's dialog hands back a typed name: its folder joined to
        // it, without scheme.
        QTest::newRow("typed name, no scheme")
            << QUrl(u"/home/u/Documents/a b"_s) << u"/home/u/Documents/a b"_s;
        QTest::newRow("typed from home, no scheme") << QUrl(u"/home/u/Documents/~/a"_s) << u"~/a"_s;
        QTest::newRow("typed whole path, no scheme")
            << QUrl(u"/home/u/Documents//srv/a.txt"_s) << u"/srv/a.txt"_s;
        QTest::newRow("spaces and non-ASCII")
            << QUrl(folder + u"/%E3%81%82%20b.txt"_s) << u"/home/u/Documents/あ b.txt"_s;
        QTest::newRow("another folder") << QUrl(u"file:///srv/x/a.txt"_s) << u"/srv/x/a.txt"_s;
        QTest::newRow("not a file") << QUrl(u"https://example.org/a.txt"_s) << QString();
        QTest::newRow("nothing") << QUrl() << QString();
    }

    void fileDialogAnswers()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, path);
        QCOMPARE(DialogPrompts::localPath(url, QUrl(u"file:///home/u/Documents"_s)), path);
    }

    void textsAndPaths_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::newRow("a path") << QVariant(u"/tmp/a.txt"_s) << std::optional(u"/tmp/a.txt"_s);
        QTest::newRow("empty text") << QVariant(u""_s) << std::optional(u""_s);
        QTest::newRow("null") << QVariant::fromValue(nullptr) << std::optional<QString>();
        QTest::newRow("undefined") << QVariant() << std::optional<QString>();
    }

    void textsAndPaths()
    {
        QFETCH(QVariant, answer);
        QFETCH(std::optional<QString>, result);
        DialogPrompts prompts;
        QSignalSpy requests(&prompts, &DialogPrompts::openFileRequested);
        auto path = prompts.chooseFileToOpen({ u"json"_s, u"txt"_s });
        QCOMPARE(requests.at(0).at(1).toStringList(), (QStringList { u"json"_s, u"txt"_s }));
        prompts.answer(requests.at(0).at(0).toInt(), answer);
        QCOMPARE(answerOf(path), result);
    }

    void failedSaveDialogThrows()
    {
        DialogPrompts prompts;
        QSignalSpy requests(&prompts, &DialogPrompts::saveFileRequested);
        auto path = prompts.chooseFileToSave(u"Save to File"_s, u"rudozu_A.txt"_s, { u"txt"_s });
        QCOMPARE(requests.at(0).at(2).toString(), u"rudozu_A.txt"_s);
        prompts.fail(requests.at(0).at(0).toInt(), u"No portal"_s);
        auto failure = failureOf(path);
        QCOMPARE(answerOf(failure), u"No portal"_s);
    }

    void exportDialogWaitsUntilClosed()
    {
        DialogPrompts prompts;
        RecordingClipboard clipboard;
        const LocaleSettings locale;
        ExportModel dialog(
            u"link"_s, u"name"_s, u"text"_s, clipboard, prompts, locale, [](const QString &) {});
        QSignalSpy shown(&prompts, &DialogPrompts::exportDialogRequested);
        auto task = prompts.showExportDialog(&dialog);
        QCOMPARE(shown.count(), 1);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!task.isReady());
        dialog.close();
        QCoreApplication::sendPostedEvents();
        QVERIFY(task.isReady());
    }
};

QTEST_GUILESS_MAIN(TestDialogPrompts)
#include "tst_dialogprompts.moc"
