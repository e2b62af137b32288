/*
 * Saves go from a typed name to a file on disk, in a temporary folder that initTestCase makes the
 * home folder of the process. The path, folder and message helpers of ExportModel are called
 * directly, while whole saves run through a Dialog, which scripts the answers of the prompts,
 * waits for the task and collects what was told. Documents is emptied and made again before every
 * test and data row. Files saved directly in the home folder outlive that, so the tests that put
 * them there remove them.
 */
#include "exportmodel.h"
#include "fakeprompts.h"
#include "localesettings.h"
#include "recordingclipboard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Save to File with what a user types into the save dialog, in a home folder
// of the test's own: where the file goes, what is written, and what a failure
// says and leaves behind.
class TestSaveToFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString home() const { return m_home.path(); }
    QString documents() const { return m_home.filePath(u"Documents"_s); }

    // The export dialog of the list "Morning" over fake prompts; `messages`
    // holds what it told, in the dialog or after it.
    struct Dialog
    {
        LocaleSettings locale;
        FakePrompts prompts;
        RecordingClipboard clipboard;
        QStringList messages;
        // Declared last, so the clipboard, the prompts and the message list it is given exist
        // before it and are destroyed after it.
        ExportModel state { u"link"_s, u"Morning"_s, u"H4sIAAAAshare"_s, clipboard, prompts,
            [this](const QString &text) { messages.append(text); } };

        explicit Dialog(AppLocale language = AppLocale::en)
        {
            // This runs when state already exists, so the Japanese rows also need texts to be
            // looked up when shown, not when the model is built.
            locale.setLocale(language);
            // Both this signal and the callback above append to one list, so comparing messages
            // with a single entry also shows that nothing was told twice.
            QObject::connect(&state, &ExportModel::messageChanged, &state,
                [this] { messages.append(state.message()); });
        }

        // Saves with `typed` as the dialog's answer.
        void save(const QString &typed)
        {
            prompts.saveAnswers = { { typed, {} } };
            // The task stays in a local while QTRY_VERIFY runs the event loop until it is ready;
            // callers may look at files and messages as soon as save() returns.
            auto task = state.saveToFileTask();
            QTRY_VERIFY(task.isReady());
        }
    };

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // An unopenable file gives a marker text, so a failed comparison tells a missing file from
        // an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(home()));
        // Qt reads user-dirs.dirs from XDG_CONFIG_HOME, where Documents may point elsewhere. With
        // the variable unset it looks below the new HOME, finds no such file and falls back to
        // HOME/Documents.
        qunsetenv("XDG_CONFIG_HOME");
        // Stops the run before any file is written if Qt does not follow the changed HOME.
        QCOMPARE(QDir::homePath(), home());
    }

    // Qt Test calls this before every data row too, so the folders made by one failure row are
    // gone when the next row's mkdir, which fails on an existing folder, makes them again.
    void init()
    {
        QDir(documents()).removeRecursively();
        QVERIFY(QDir(home()).mkpath(u"Documents"_s));
    }

    void theSuggestedFolderExists()
    {
        QCOMPARE(ExportModel::suggestedFolder(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(ExportModel::suggestedFolder(), documents());
        QVERIFY(QDir(documents()).removeRecursively());
        // The folder is looked up at every call: the same function that gave Documents a moment
        // ago falls back to home once it is removed.
        QCOMPARE(ExportModel::suggestedFolder(), home());
    }

    void typedNamesBecomePaths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path"); // H for the home folder, F for the folder
        QTest::newRow("bare name") << u"morning.txt"_s << u"F/morning.txt"_s;
        QTest::newRow("without extension") << u"morning"_s << u"F/morning.txt"_s;
        QTest::newRow("blanks around") << u"  morning \n"_s << u"F/morning.txt"_s;
        QTest::newRow("another extension kept") << u"morning.json"_s << u"F/morning.json"_s;
        // A suffix of digits counts as part of the name, so "Tea 2.5" still gets ".txt".
        QTest::newRow("number is no extension") << u"Tea 2.5"_s << u"F/Tea 2.5.txt"_s;
        // The dot already typed is used, giving "notes.txt" and not "notes..txt".
        QTest::newRow("ends in a dot") << u"notes."_s << u"F/notes.txt"_s;
        // Joined to the folder this is /data/lists/sub/../lists/a; cleaned and extended it becomes
        // /data/lists/lists/a.txt.
        QTest::newRow("relative path") << u"sub/../lists/a"_s << u"F/lists/a.txt"_s;
        QTest::newRow("whole path") << u"/srv/x/list.txt"_s << u"/srv/x/list.txt"_s;
        QTest::newRow("from home") << u"~/x/list"_s << u"H/x/list.txt"_s;
        // An existing folder gets no extension; the failure row "taken" relies on the same rule.
        QTest::newRow("home itself") << u"~"_s << u"H"_s;
        QTest::newRow("tilde inside a name") << u"a~b"_s << u"F/a~b.txt"_s;
    }

    void typedNamesBecomePaths()
    {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        const QString folder = u"/data/lists"_s;
        // The first letter is a marker: "H/x/list.txt" becomes the home path plus "/x/list.txt".
        // The result starts with a slash, so the test for F below cannot match it as well.
        if (path.startsWith(u'H'))
            path = home() + path.mid(1);
        if (path.startsWith(u'F'))
            path = folder + path.mid(1);
        QCOMPARE(ExportModel::savePath(typed, folder, u"txt"_s), path);
    }

    void savesWhatTheUserTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written"); // relative to home
        QTest::newRow("bare name") << u"morning.txt"_s << u"Documents/morning.txt"_s;
        QTest::newRow("without extension") << u"morning"_s << u"Documents/morning.txt"_s;
        QTest::newRow("whole path") << home() + u"/whole.txt"_s << u"whole.txt"_s;
        QTest::newRow("from home") << u"~/tilde"_s << u"tilde.txt"_s;
    }

    void savesWhatTheUserTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Dialog dialog;
        dialog.save(typed);
        // The complete list of prompts is compared, so a new file must be saved without a question
        // about replacing.
        QCOMPARE(
            dialog.prompts.asked, QStringList { u"save: Save to File|rudozu_Morning.txt|txt"_s });
        QCOMPARE(read(m_home.filePath(written)), QByteArray("H4sIAAAAshare"));
        QCOMPARE(dialog.messages, QStringList { u"Saved to file"_s });
        QVERIFY(!dialog.state.isOpen());
        QVERIFY(QFile::remove(m_home.filePath(written)));
    }

    // "morning" turns into "morning.txt" after the file dialog has closed, so that dialog could
    // not ask about the existing file and the model has to. A refusal keeps the old bytes and
    // leaves the export dialog open for another name.
    void aFileThatGotItsExtensionIsReplacedOnlyWhenConfirmed()
    {
        const QString existing = m_home.filePath(u"Documents/morning.txt"_s);
        for (const bool replace : { false, true }) {
            QFile file(existing);
            // WriteOnly truncates, so both rounds start from the same five bytes.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("older") == 5);
            file.close();
            Dialog dialog;
            dialog.prompts.confirmAnswers = { replace };
            dialog.save(u"morning"_s);
            QCOMPARE(dialog.prompts.asked.last(),
                u"confirm: Replace \"morning.txt\"? / A file with this name already exists. "
                u"Do you want to replace it?"_s);
            QCOMPARE(read(existing), replace ? QByteArray("H4sIAAAAshare") : QByteArray("older"));
            QCOMPARE(dialog.state.isOpen(), !replace);
        }
        // A name chosen as it is was the file dialog's to ask about.
        Dialog dialog;
        // The file is still there from the loop's last round, so the single prompt is not due to a
        // free name.
        dialog.save(u"morning.txt"_s);
        QCOMPARE(dialog.prompts.asked.size(), 1);
        QVERIFY(QFile::remove(existing));
    }

    void withoutADocumentsFolderABareNameGoesHome()
    {
        QVERIFY(QDir(documents()).removeRecursively());
        Dialog dialog;
        dialog.save(u"morning"_s);
        QCOMPARE(read(m_home.filePath(u"morning.txt"_s)), QByteArray("H4sIAAAAshare"));
        QVERIFY(QFile::remove(m_home.filePath(u"morning.txt"_s)));
    }

    void aFailureSaysWhyAndKeepsTheName_data()
    {
        QTest::addColumn<AppLocale>("language");
        QTest::addColumn<QString>("typed"); // in Documents
        QTest::addColumn<QString>("message"); // %1: the file's path
        // With its extension the name has 304 characters, above the 255 bytes that common Linux
        // file systems allow for one name.
        const QString tooLong(300, u'a');
        QTest::newRow("no such folder") << AppLocale::en << u"gone/list.txt"_s
                                        << u"Cannot save \"%1\": the folder does not exist"_s;
        QTest::newRow("name too long") << AppLocale::en << tooLong + u".txt"_s
                                       << u"Cannot save \"%1\": the file system does not "
                                          u"accept this name"_s;
        QTest::newRow("a folder has the name")
            << AppLocale::en << u"taken"_s << u"Cannot save \"%1\": a folder has this name"_s;
        QTest::newRow("read-only folder")
            << AppLocale::en << u"locked/list.txt"_s
            << u"Cannot save \"%1\": you may not write in this folder"_s;
        QTest::newRow("no such folder, Japanese")
            << AppLocale::ja << u"gone/list.txt"_s
            << u"「%1」を保存できません：フォルダーがありません"_s;
    }

    void aFailureSaysWhyAndKeepsTheName()
    {
        QFETCH(AppLocale, language);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QDir folder(documents());
        QVERIFY(folder.mkdir(u"taken"_s));
        QVERIFY(folder.mkdir(u"locked"_s));
        // Without the write bit no file can be created in the folder, but it can still be entered
        // and listed, as the check for leftovers needs.
        QVERIFY(QFile::setPermissions(
            folder.filePath(u"locked"_s), QFile::ReadOwner | QFile::ExeOwner));
        if (typed.startsWith("locked/"_L1) && geteuid() == 0)
            QSKIP("the superuser writes in any folder");

        Dialog dialog(language);
        dialog.save(typed);
        const QString path = folder.filePath(typed);
        QCOMPARE(dialog.messages, QStringList { message.arg(path) });
        QVERIFY(dialog.state.isOpen());
        // Nothing half-written: no file and no temporary file beside it.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList { u"locked"_s, u"taken"_s }));
        // The listing above does not descend into subfolders, so the read-only one is looked at
        // separately.
        QCOMPARE(QDir(folder.filePath(u"locked"_s))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());

        // The next try starts from the name tried.
        dialog.prompts.saveAnswers = { { std::nullopt, {} } };
        // The answer holds no file, so this task saves nothing and is run for the prompt it
        // records.
        auto again = dialog.state.saveToFileTask();
        QTRY_VERIFY(again.isReady());
        // The whole path is offered again if its folder exists, as with locked/list.txt; for
        // gone/list.txt just "list.txt" is left.
        const QString kept = QFileInfo(path).dir().exists() ? path : QFileInfo(path).fileName();
        QCOMPARE(dialog.prompts.asked.last(),
            u"save: %1|%2|txt"_s.arg(
                language == AppLocale::ja ? u"ファイルに保存"_s : u"Save to File"_s, kept));
        QFile::setPermissions(
            folder.filePath(u"locked"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A small file system of its own, filled up; mounting needs the
    // superuser, elsewhere the case is skipped.
    void aFullDiskSaysSoAndLeavesNothing()
    {
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        // The mount is tried only as superuser, and a mount that fails for another reason skips
        // the test too.
        if (geteuid() != 0
            || QProcess::execute(u"mount"_s,
                   { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=12k"_s, u"tmpfs"_s, mountPoint.path() })
                != 0)
            QSKIP("mounting a small file system needs the superuser");
        // Runs on every return, a failed check included, and before mountPoint is destroyed, since
        // a folder with something mounted on it cannot be removed.
        const auto unmount
            = qScopeGuard([&mountPoint] { QProcess::execute(u"umount"_s, { mountPoint.path() }); });
        QFile filler(mountPoint.filePath(u"filler"_s));
        // Unbuffered, so a full disk shows in the result of write() and not first at a later
        // flush.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Ends at the first short or failed write, when no further block of 1024 bytes fits.
        while (filler.write(QByteArray(1024, 'x')) == 1024) { }
        filler.close();

        Dialog dialog;
        dialog.save(mountPoint.filePath(u"list"_s));
        QCOMPARE(dialog.messages,
            QStringList { u"Cannot save \"%1\": the disk is full"_s.arg(
                mountPoint.filePath(u"list.txt"_s)) });
        QVERIFY(dialog.state.isOpen());
        QCOMPARE(QDir(mountPoint.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { u"filler"_s });
    }

    void theSystemsReasonIsNamed_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        QTest::newRow("disk full") << ENOSPC << u"Cannot save \"%1\": the disk is full"_s
                                   << u"「%1」を保存できません：ディスクに空きがありません"_s;
        // An exceeded quota shares the text of a full disk.
        QTest::newRow("quota") << EDQUOT << u"Cannot save \"%1\": the disk is full"_s
                               << u"「%1」を保存できません：ディスクに空きがありません"_s;
        QTest::newRow("refused name")
            << EINVAL << u"Cannot save \"%1\": the file system does not accept this name"_s
            << u"「%1」を保存できません：この名前はファイルシステムで使えません"_s;
        QTest::newRow("read-only file system")
            << EROFS << u"Cannot save \"%1\": you may not write in this folder"_s
            << u"「%1」を保存できません：このフォルダーに書き込む権限がありません"_s;
        // Stands for the codes without a text of their own, which get the general message.
        QTest::newRow("anything else")
            << EIO << u"Cannot save \"%1\": the file could not be written"_s
            << u"「%1」を保存できません：ファイルを書き込めませんでした"_s;
    }

    void theSystemsReasonIsNamed()
    {
        QFETCH(int, code);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        const QString path = m_home.filePath(u"Documents/list.txt"_s);
        LocaleSettings locale;
        // The code is passed in directly, so no such failure has to be provoked. The second call,
        // after the switch to Japanese, shows that the text follows the current language.
        QCOMPARE(ExportModel::writeFailure(path, code), english.arg(path));
        locale.setLocale(AppLocale::ja);
        QCOMPARE(ExportModel::writeFailure(path, code), japanese.arg(path));
    }
};

QTEST_GUILESS_MAIN(TestSaveToFile)
#include "tst_savetofile.moc"
