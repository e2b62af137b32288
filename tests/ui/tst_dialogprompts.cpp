#include "dialogprompts.h"
#include "exportmodel.h"
#include "recordingclipboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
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
        for (const char *question : { "Confirm", "ImportSource", "ImportText", "SaveFile" })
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

    // One question shows at a time, in the order asked; the next one's turn
    // comes once the dialog of the one before has finished it.
    void questionsTakeTurns()
    {
        DialogPrompts prompts;
        QSignalSpy asked(&prompts, &DialogPrompts::asked);
        auto first = prompts.confirm(u"Delete \"A\"?"_s, u"Sure?"_s);
        auto second = prompts.confirm(u"Update \"B\"?"_s, u"Sure?"_s);
        auto source = prompts.chooseImportSource();
        QCOMPARE(asked.count(), 1);
        Question *question = prompts.current();
        QCOMPARE(asked.at(0).at(0).value<Question *>(), question);
        QCOMPARE(question->kind(), Question::Kind::Confirm);
        QCOMPARE(question->title(), u"Delete \"A\"?"_s);
        QCOMPARE(question->text(), u"Sure?"_s);

        // Answered, but its dialog still shows: the next one waits.
        question->accept();
        question->cancel(); // answered already
        QVERIFY(question->isAnswered());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(asked.count(), 1);
        QVERIFY(answerOf(first));

        question->finish();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(asked.count(), 2);
        QCOMPARE(prompts.current()->title(), u"Update \"B\"?"_s);
        // A dialog that closes without an answer says no.
        prompts.current()->finish();
        QVERIFY(!answerOf(second));

        QCOMPARE(asked.count(), 3);
        question = prompts.current();
        QCOMPARE(question->kind(), Question::Kind::ImportSource);
        // An answer of another kind of question is a mistake of the dialog.
        QTest::ignoreMessage(
            QtWarningMsg, "accept() does not answer the ImportSource question - ignored");
        question->accept();
        QVERIFY(!question->isAnswered());
        question->chooseSource(Question::Source::FromText);
        question->finish();
        QCOMPARE(answerOf(source), std::optional(ImportSource::Text));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(prompts.current(), nullptr);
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

    // Which file a save answer would replace, in a home folder of the
    // test's own: the name as chosen when the save keeps it (a name that
    // gets the extension is the saver's to check), "~" as home, a folder
    // never.
    void fileToReplace_data()
    {
        QTest::addColumn<QString>("typed"); // H: the home folder
        QTest::addColumn<QString>("replaced"); // relative to home; empty: none
        QTest::newRow("name there") << u"kept.txt"_s << u"Documents/kept.txt"_s;
        QTest::newRow("name not there") << u"other.txt"_s << QString();
        QTest::newRow("there only with the extension") << u"kept"_s << QString();
        QTest::newRow("there, but saved with the extension") << u"bare"_s << QString();
        QTest::newRow("a folder") << u"sub"_s << QString();
        QTest::newRow("from home") << u"~/top.txt"_s << u"top.txt"_s;
        QTest::newRow("whole path") << u"H/top.txt"_s << u"top.txt"_s;
        QTest::newRow("nothing") << QString() << QString();
    }

    void fileToReplace()
    {
        QFETCH(QString, typed);
        QFETCH(QString, replaced);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray homeBefore = qgetenv("HOME");
        const auto restoreHome = qScopeGuard([&homeBefore] { qputenv("HOME", homeBefore); });
        qputenv("HOME", QFile::encodeName(home.path()));
        QVERIFY(QDir(home.path()).mkpath(u"Documents/sub"_s));
        for (const QString &name : { u"Documents/kept.txt"_s, u"Documents/bare"_s, u"top.txt"_s }) {
            QFile file(home.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        }
        if (typed.startsWith(u'H'))
            typed = home.path() + typed.mid(1);
        // As Qt Quick's dialog hands back a typed name: its folder joined to
        // it, without scheme.
        const QString folder = home.filePath(u"Documents"_s);
        const QUrl url = typed.isEmpty() ? QUrl() : QUrl(folder + u'/' + typed);
        const QUrl expected
            = replaced.isEmpty() ? QUrl() : QUrl::fromLocalFile(home.filePath(replaced));
        QCOMPARE(Question::fileToReplace(url, QUrl::fromLocalFile(folder), u"txt"_s), expected);
    }

    // The text question starts from the text to correct; an empty text is
    // an answer, a cancel none. A file question answers with the file's path.
    void textsAndPaths_data()
    {
        QTest::addColumn<Question::Kind>("kind");
        QTest::addColumn<QString>("answer"); // a URL for the file questions
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::newRow("text") << Question::Kind::ImportText << u"H4sI"_s << false
                              << std::optional(u"H4sI"_s);
        QTest::newRow("empty text")
            << Question::Kind::ImportText << u""_s << false << std::optional(u""_s);
        QTest::newRow("text cancelled")
            << Question::Kind::ImportText << QString() << true << std::optional<QString>();
        QTest::newRow("a path") << Question::Kind::OpenFile << u"file:///tmp/a.txt"_s << false
                                << std::optional(u"/tmp/a.txt"_s);
        QTest::newRow("no file") << Question::Kind::OpenFile << u""_s << false
                                 << std::optional<QString>();
        QTest::newRow("open cancelled")
            << Question::Kind::OpenFile << QString() << true << std::optional<QString>();
        QTest::newRow("saved path") << Question::Kind::SaveFile << u"file:///tmp/b.txt"_s << false
                                    << std::optional(u"/tmp/b.txt"_s);
    }

    void textsAndPaths()
    {
        QFETCH(Question::Kind, kind);
        QFETCH(QString, answer);
        QFETCH(bool, cancelled);
        QFETCH(std::optional<QString>, result);
        DialogPrompts prompts;
        QSignalSpy asked(&prompts, &DialogPrompts::asked);
        auto task = kind == Question::Kind::ImportText ? prompts.enterImportText(u"H4sI bad"_s)
            : kind == Question::Kind::OpenFile
            ? prompts.chooseFileToOpen({ u"json"_s, u"txt"_s })
            : prompts.chooseFileToSave(u"Save to File"_s, u"/tmp/rudozu_A.txt"_s, { u"txt"_s });
        Question *const question = prompts.current();
        QCOMPARE(question->kind(), kind);
        if (kind == Question::Kind::ImportText)
            QCOMPARE(question->text(), u"H4sI bad"_s);
        else
            QCOMPARE(question->extensions().last(), u"txt"_s);
        if (kind == Question::Kind::SaveFile) {
            QCOMPARE(question->title(), u"Save to File"_s);
            QCOMPARE(question->suggestedFile(), QUrl(u"file:///tmp/rudozu_A.txt"_s));
            QCOMPARE(question->folder(), QUrl(u"file:///tmp"_s));
        }
        if (cancelled)
            question->cancel();
        else if (kind == Question::Kind::ImportText)
            question->enterText(answer);
        else
            question->chooseFile(QUrl(answer));
        QCOMPARE(answerOf(task), result);
    }

    void failedSaveDialogThrows()
    {
        DialogPrompts prompts;
        QSignalSpy asked(&prompts, &DialogPrompts::asked);
        auto path = prompts.chooseFileToSave(u"Save to File"_s, u"rudozu_A.txt"_s, { u"txt"_s });
        QCOMPARE(prompts.current()->suggestedFile().fileName(), u"rudozu_A.txt"_s);
        prompts.current()->fail(u"No portal"_s);
        auto failure = failureOf(path);
        QCOMPARE(answerOf(failure), u"No portal"_s);
    }

    void exportDialogWaitsUntilClosed()
    {
        DialogPrompts prompts;
        RecordingClipboard clipboard;
        ExportModel dialog(
            u"link"_s, u"name"_s, u"text"_s, clipboard, prompts, [](const QString &) {});
        QSignalSpy shown(&prompts, &DialogPrompts::asked);
        auto task = prompts.showExportDialog(&dialog);
        QCOMPARE(shown.count(), 1);
        auto *const question = shown.at(0).at(0).value<Question *>();
        QCOMPARE(question->kind(), Question::Kind::Export);
        QCOMPARE(question->exportModel(), &dialog);
        // It holds up no other question: its save question shows above it.
        auto confirmed = prompts.confirm(u"t"_s, u"c"_s);
        QCOMPARE(shown.count(), 2);
        prompts.current()->accept();
        QVERIFY(answerOf(confirmed));
        QCoreApplication::sendPostedEvents();
        QVERIFY(!task.isReady());
        // Its dialog closing closes the model.
        question->finish();
        QVERIFY(!dialog.isOpen());
        QCoreApplication::sendPostedEvents();
        QVERIFY(task.isReady());
    }
};

QTEST_GUILESS_MAIN(TestDialogPrompts)
#include "tst_dialogprompts.moc"
