/*
 * Drives a SavedState against a real PreferencesStore on a file in a temporary folder, while a
 * fake list and fake prompts take the place of the screen. A save is only asked for at first:
 * saveState() leaves the write to the event loop, so the tests call endEvent() before they look at
 * stateWritten or at the file, and a second time where a message queued by the write is expected.
 * Tests put text into the store or bytes into the file first, then call loadState(), then compare
 * rows, history, messages and stored JSON. To make writes fail part-way, the program starts itself
 * again as a child with a file size limit and reads what the child printed and logged.
 */
#include "fakecurrentlist.h"
#include "fakeprompts.h"
#include "forgedsharetext.h"
#include "listtesting.h"
#include "preferencesstore.h"
#include "savedstate.h"
#include "sharetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace listtesting;

// Undo is a column type in changedListsAreNotUndone_data(), and Qt Test keeps test data by meta
// type.
Q_DECLARE_METATYPE(SavedState::Undo)

namespace {

// What stands at the preferences path when the store opens it. The first four are regular files
// with bad content, which badPreferencesFiles() writes after its switch; the others are set up
// inside the switch, because there the path itself is the special thing.
enum class BadFile {
    RandomBytes,
    KeyTwice,
    LineWithoutEquals,
    NotUtf8,
    Fifo,
    LinkToDevNull,
    LinkToFile,
    Folder
};

struct SaveRun
{
    // Stays -1 when the child did not start or finish in time, and is set to -1 when it crashed,
    // so a comparison with 0 covers all of these.
    int exitCode = -1;
    // Standard output, where the child prints one "shown: " line for each message the screen would
    // show.
    QByteArray shown;
    // Standard error, where the child's warnings arrive.
    QByteArray log;
};

// This program, run with a limit on the size of the files it writes.
SaveRun saveLargerList(const QString &path, std::optional<qint64> limit)
{
    QProcess child;
#ifdef Q_OS_UNIX
    // The modifier runs in the child between fork and exec, so the limit never touches the files
    // of the test process itself. An ignored signal and a resource limit both survive the exec and
    // therefore hold for the program that is started.
    child.setChildProcessModifier([limit] {
        // Writes past the limit fail with EFBIG instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        // Without a value the child keeps the limit it inherits, which is how
        // savedSizeWithoutLimit() measures the complete file.
        if (limit) {
            const rlimit size { rlim_t(*limit), rlim_t(*limit) };
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
    });
#else
    // Windows sets no limit on a process's file sizes.
    Q_UNUSED(limit)
#endif
    child.start(QCoreApplication::applicationFilePath(), { u"--save-larger-list"_s, path });
    // On a timeout the default SaveRun is returned, and the destructor of QProcess kills a child
    // that is still running, so a hanging save fails the test and doesn't stall it.
    if (!child.waitForFinished(30000))
        return {};
    // An exit code means something only after a normal exit; a crash is reported as -1.
    return { child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
        child.readAllStandardOutput(), child.readAllStandardError() };
}

// The size of the file that the child's larger list makes.
qint64 savedSizeWithoutLimit()
{
    // The child draws its rows from a fixed seed, so each run saves the same list and the size
    // found here can serve as a measure for later runs.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"prefs.ini"_s);
    // The caller checks that the size is above 8192, so -1 fails there and no table is built from
    // a useless size.
    if (saveLargerList(path, std::nullopt).exitCode != 0)
        return -1;
    return QFileInfo(path).size();
}

// A store in a temporary folder and the saved state of a fake main screen,
// wired as the main screen wires them: every full row read asks for a save.
struct Fixture
{
    // Members are destroyed in reverse order: the state goes first, then the host, prompts and
    // store it was built on, and the folder last, when no store works on its file any more.
    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> store;
    FakeCurrentList host;
    FakePrompts prompts;
    std::unique_ptr<SavedState> state;

    Fixture() { open(); }

    // A new run of the program on the same file.
    void open()
    {
        // The old state was built on *store, so it has to go before the store is replaced in the
        // next line.
        state.reset();
        store = std::make_unique<PreferencesStore>(dir.filePath(u"prefs.ini"_s));
        // Assigning keeps the address of the host but clears the rows, messages and handler of the
        // previous run. The handler therefore has to be set again below, after the new state
        // exists. The prompts are not reset.
        host = FakeCurrentList();
        state = std::make_unique<SavedState>(*store, host, prompts);
        // The lambda looks up state at each call, so it reaches the current SavedState. open()
        // does not load: a test first prepares the store or announces the warnings it expects, and
        // then calls loadState() itself.
        host.onSave = [this] { state->saveState(); };
    }

    // QVERIFY returns only from this helper. A failure is recorded, but the test that called it
    // goes on to its next line.
    void storeState(const QString &text) { QVERIFY(store->setString(SavedState::stateKey, text)); }

    // Reads the key from the store and not from the SavedState, so a test sees what was really
    // handed over for saving and not what is only in memory.
    [[nodiscard]] Json stored() const
    {
        return ShareText::decode(store->getString(SavedState::stateKey).value_or(QString()))
            .value();
    }
};

// What the user is told, in English.
QString stateUnreadable(const QString &place)
{
    // The place is a path when the whole file was copied aside, and a path followed by a key name
    // when only the stored state was unreadable. The wording is spelled out here so that a changed
    // message fails the tests.
    return u"Saved timer lists could not be read. Their data is kept in %1"_s.arg(place);
}

// Expected when the file was malformed but its timer lists could still be read, so the user lost
// no list and is told only about the copy.
QString preferencesKeptAside(const QString &place)
{
    return u"The preferences file could not be read in full. A copy is kept in %1"_s.arg(place);
}

// Here nothing was copied, so the message names the path itself.
QString preferencesNotAFile(const QString &path)
{
    return u"%1 is not a regular file. Timer lists are not saved in this run"_s.arg(path);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name, which then runs once per row. Each test makes its own temporary
// folder, so the tests don't depend on their order.
class TestSavedState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With nothing stored, loading has to make up a list: the name "Rudozu" and one row of
    // duration 180.
    void firstRunStartsWithOneDefaultRowAndStoresIt()
    {
        Fixture f;
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        f.state->loadState();
        QCOMPARE(f.host.name, u"Rudozu"_s);
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        QVERIFY(f.state->history().empty());
        QVERIFY(f.state->isLoaded());
        // Loading made a row and so asked for a save, but the write waits for the event loop.
        QCOMPARE(written.count(), 0);

        endEvent();
        QCOMPARE(written.count(), 1);
        // Compares the dumped text and not the parsed values, because ordered_json keeps the order
        // of keys and that order is part of what is checked.
        QCOMPARE(f.stored().dump(),
            R"({"current":{"name":"Rudozu","timers":[{"duration":180,"step":true,)"
            R"("name":"Timer 1"}]},"history":[]})");

        // The next run gets the same list back.
        f.open();
        f.state->loadState();
        QCOMPARE(f.host.name, u"Rudozu"_s);
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        QVERIFY(f.state->history().empty());
    }

    void listAndHistoryComeBackInOrder()
    {
        Fixture f;
        // Holds a negative duration, Japanese text and a history whose names are not in
        // alphabetical order, so a load that clamped, re-encoded or sorted would be noticed.
        const char *document
            = R"({"current":{"name":"Tea","timers":[{"duration":90,"step":false,"name":"Steep"},)"
              R"({"duration":-5,"step":true,"name":"お茶"}]},"history":[{"name":"B","timers":[]},)"
              R"({"name":"A","timers":[{"duration":1,"step":true,"name":"x"}]}]})";
        f.storeState(shareText(document));
        f.state->loadState();
        QCOMPARE(f.host.name, u"Tea"_s);
        QCOMPARE(
            f.host.rows, (std::vector { row(90, false, u"Steep"_s), row(-5, true, u"お茶"_s) }));
        QCOMPARE(f.state->historyNames(), (QStringList { u"B"_s, u"A"_s }));
        endEvent();
        // Parsing and dumping the expected text gives both sides the same spelling. The save that
        // follows the load must reproduce the document without a loss.
        QCOMPARE(f.stored().dump(), Json::parse(document).dump());
    }

    void savesOfOneEventBecomeOneWrite()
    {
        Fixture f;
        f.state->loadState();
        // Uses up the save asked for by the load, so that the spy made next counts only later
        // writes.
        endEvent();
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        // Adding a row asks for a save through onSave, and two explicit requests follow, so three
        // requests have to end in one write. The name changes after the first of them and must
        // still be in that write.
        f.host.addTimer();
        f.host.name = u"Renamed"_s;
        f.state->saveState();
        f.state->saveState();
        QCOMPARE(written.count(), 0);
        endEvent();
        QCOMPARE(written.count(), 1);
        QCOMPARE(text(f.stored()["current"]["name"]), u"Renamed"_s);
        QCOMPARE(int(f.stored()["current"]["timers"].size()), 2);

        // A flush writes at once, and leaves nothing pending behind.
        f.host.name = u"Flushed"_s;
        f.state->saveState();
        // The earlier request is still pending here. If flush() wrote without taking it back, the
        // endEvent() below would raise the count to 3.
        f.state->flush();
        QCOMPARE(written.count(), 2);
        QCOMPARE(text(f.stored()["current"]["name"]), u"Flushed"_s);
        endEvent();
        QCOMPARE(written.count(), 2);
    }

    void quittingWritesThePendingSave()
    {
        Fixture f;
        // Ties the pending save to the application's aboutToQuit signal, which is raised by hand
        // further down.
        f.state->saveAtQuit(*QCoreApplication::instance());
        f.state->loadState();
        endEvent();
        f.host.name = u"Last change"_s;
        f.state->saveState();
        // Raises the signal by name without ending the application. The connection is direct and
        // no endEvent() follows, so the file can hold the new name only if the write happens
        // inside the signal.
        QVERIFY(QMetaObject::invokeMethod(
            QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        QCOMPARE(text(f.stored()["current"]["name"]), u"Last change"_s);
    }

    void nothingIsWrittenBeforeTheStateIsLoaded()
    {
        Fixture f;
        // Goes straight into the store. The SavedState has not loaded anything at this point, and
        // a save now would replace the user's stored text with a list nobody has filled.
        f.storeState(u"kept as it is"_s);
        f.state->saveState();
        f.state->flush();
        endEvent();
        QCOMPARE(f.store->getString(SavedState::stateKey), u"kept as it is"_s);
    }

    // Builds its own store and state in place of a Fixture, because here the path lies below
    // something that is not a folder.
    void failedWritesAreLoggedAndShownEachTime()
    {
        QTemporaryDir dir;
        // A path below a regular file can never be written, not even by root.
        const QString folder = dir.filePath(u"file"_s);
        // An empty regular file stands where the folder of the preferences would have to be.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PreferencesStore store(folder + u"/prefs.ini"_s);
        FakeCurrentList host;
        FakePrompts prompts;
        SavedState state(store, host, prompts);
        host.onSave = [&state] { state.saveState(); };
        state.loadState();
        // Made after loadState() but before the first event turn, so it sees the first change to
        // failing, which comes only with the write.
        QSignalSpy failing(&state, &SavedState::savesFailingChanged);
        const QString failed = u"Timer lists cannot be saved"_s;
        // The load's own save, then a change while saves keep failing.
        for (int i = 0; i < 2; ++i) {
            // A warning announced with ignoreMessage() that never comes fails the test, so each
            // turn of the loop demands exactly these two warnings again. In the first turn the
            // load's request and the explicit one merge into one write and thus one pair.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(u"^Error saving state: .+prefs.ini \\(.+\\)$"_s));
            state.saveState();
            endEvent();
            endEvent(); // the message, queued by the write
        }
        QCOMPARE(host.rows.size(), 1u);
        QCOMPARE(host.messages, (QStringList { failed, failed }));
        QVERIFY(state.savesFailing());
        // The property changes in the first turn only. The second failure is shown to the user
        // again but is no change of state.
        QCOMPARE(failing.size(), 1);

        // Writable again: a success, then a new failure is shown again.
        QVERIFY(QFile::remove(folder));
        // A folder now takes the place of the blocking file, so the same path can be written
        // without a new store.
        QVERIFY(QDir().mkdir(folder));
        QSignalSpy written(&state, &SavedState::stateWritten);
        state.saveState();
        endEvent();
        QCOMPARE(written.size(), 1);
        QVERIFY(!state.savesFailing());
        QVERIFY(QDir(folder).removeRecursively());
        // Blocks the path once more. This failure follows a success, so it has to count as a new
        // one.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        state.saveState();
        endEvent();
        endEvent(); // the message, queued by the write
        QCOMPARE(host.messages, (QStringList { failed, failed, failed }));
        // The three changes are to failing at the first write, back at the success, and to failing
        // again at the last write.
        QCOMPARE(failing.size(), 3);
    }

    // QSettings reports a file it could not parse in full as a format error
    // and keeps that status after every later write.
    void garbagePreferencesAreKeptAsideAndSavesSucceed()
    {
        Fixture f;
        // Drops the store made by the constructor before the file is put in place, so that open()
        // reads the garbage afresh.
        f.store.reset();
        const QString path = f.dir.filePath(u"prefs.ini"_s);
        const QByteArray garbage("\x01\x02 garbage\n[broken\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        // This warning comes while the store is being built, so it has to be announced before
        // open(). The one about loading comes from loadState() and is announced after it, when the
        // path of the copy is known.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot parse .+prefs.ini"_s));
        f.open();
        const QString aside = f.store->keptAsidePath();
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(u"^Error loading state: the preferences file cannot be parsed"_s));
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        f.state->loadState();
        endEvent();
        QCOMPARE(written.size(), 1);
        // Exactly one message: the user hears about the kept data and not about a failed save,
        // since the save succeeded.
        QCOMPARE(f.host.messages, QStringList { stateUnreadable(aside) });
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);

        f.host.name = u"Written after"_s;
        f.state->saveState();
        endEvent();
        // The second write has to be reported as a success too, though the file was malformed when
        // this store first read it.
        QCOMPARE(written.size(), 2);

        f.open();
        // A new store reads the rewritten file without complaint, so one save is enough to leave
        // the malformed state.
        QCOMPARE(f.store->readStatus(), PreferencesStore::ReadStatus::Read);
        f.state->loadState();
        QCOMPARE(f.host.name, u"Written after"_s);
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
    }

    // Files the program cannot fully understand and paths that are not
    // regular files: what is kept aside, what is written, what the user is
    // told. Nothing may block, and nothing but a regular file is written.
    void badPreferencesFiles_data()
    {
        // The loadedName column says how much could be saved from the file: "Rudozu" is the
        // default list, so nothing was read, while a name with "Mine" comes from the state line in
        // the file. It also decides which message the test expects.
        QTest::addColumn<BadFile>("kind");
        QTest::addColumn<PreferencesStore::ReadStatus>("status");
        QTest::addColumn<QString>("loadedName");
        QTest::newRow("random bytes")
            << BadFile::RandomBytes << PreferencesStore::ReadStatus::Malformed << u"Rudozu"_s;
        // Of two lines with the same key the later one is loaded, hence "Mine-B". The file still
        // counts as malformed, so the copy keeps the line that lost.
        QTest::newRow("a key twice")
            << BadFile::KeyTwice << PreferencesStore::ReadStatus::Malformed << u"Mine-B"_s;
        QTest::newRow("a line without =")
            << BadFile::LineWithoutEquals << PreferencesStore::ReadStatus::Malformed << u"Mine"_s;
        QTest::newRow("not UTF-8")
            << BadFile::NotUtf8 << PreferencesStore::ReadStatus::Malformed << u"Mine"_s;
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << BadFile::Fifo << PreferencesStore::ReadStatus::NotAFile
                                << u"Rudozu"_s;
        QTest::newRow("a link to /dev/null")
            << BadFile::LinkToDevNull << PreferencesStore::ReadStatus::NotAFile << u"Rudozu"_s;
        // QFile::link makes a shell shortcut on Windows, which is a file.
        QTest::newRow("a link to a file")
            << BadFile::LinkToFile << PreferencesStore::ReadStatus::Read << u"Mine"_s;
#endif
        QTest::newRow("a folder") << BadFile::Folder << PreferencesStore::ReadStatus::NotAFile
                                  << u"Rudozu"_s;
    }

    void badPreferencesFiles()
    {
        QFETCH(BadFile, kind);
        QFETCH(PreferencesStore::ReadStatus, status);
        QFETCH(QString, loadedName);

        Fixture f;
        f.store.reset();
        const QString path = f.dir.filePath(u"prefs.ini"_s);
        // Makes the line of the preferences file that holds the state: a list of the given name
        // with one row of duration 5 and an empty history.
        const auto stateLine = [](const char *name) -> QByteArray {
            const QByteArray document = QByteArray("{\"current\":{\"name\":\"") + name
                + "\",\"timers\":[{\"duration\":5,\"step\":true,\"name\":\"x\"}]},"
                  "\"history\":[]}";
            return QByteArray("rudozu_state=\"") + shareText(document.constData()).toLatin1()
                + "\"\n";
        };
        QByteArray content;
        switch (kind) {
        case BadFile::RandomBytes: {
            // The fixed seed gives the same bytes in each run, so a failure can be repeated.
            // fillRange() counts in 32-bit words: 8192 bytes are 2048 of them.
            QRandomGenerator random(23);
            content.resize(8192);
            random.fillRange(reinterpret_cast<quint32 *>(content.data()), content.size() / 4);
            break;
        }
        case BadFile::KeyTwice:
            // A merge conflict left by a tool that keeps dotfiles.
            content = "[General]\n" + stateLine("Mine-A") + stateLine("Mine-B");
            break;
        case BadFile::LineWithoutEquals:
            content = "[General]\nsoundEnabled=false\nstray words\n" + stateLine("Mine");
            break;
        case BadFile::NotUtf8:
            content = "[General]\nsoundEnabled=false\nnote=caf\xe9\n" + stateLine("Mine");
            break;
        case BadFile::Fifo:
#ifdef Q_OS_UNIX
            // Opening a pipe to read normally waits until someone opens it to write. Nobody does
            // here, so a store that simply opened the path would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
            break;
        case BadFile::LinkToDevNull:
            QVERIFY(QFile::link(u"/dev/null"_s, path));
            break;
        case BadFile::LinkToFile: {
            // As a dotfile manager sets it up.
            QVERIFY(QDir(f.dir.path()).mkdir(u"dotfiles"_s));
            content = "[General]\n" + stateLine("Mine");
            QFile target(f.dir.filePath(u"dotfiles/prefs.ini"_s));
            QVERIFY(target.open(QIODevice::WriteOnly));
            QCOMPARE(target.write(content), content.size());
            target.close();
            // The target is relative and is resolved from the folder of the link, which is the
            // temporary folder, so it leads to the file just written.
            QVERIFY(QFile::link(u"dotfiles/prefs.ini"_s, path));
            break;
        }
        case BadFile::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        }
        // Only the malformed rows need their content written to the path itself. For the link the
        // target already has it, and for the pipe, the device and the folder there is nothing to
        // write.
        const bool plainFile = status == PreferencesStore::ReadStatus::Malformed;
        if (plainFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }

        f.open();
        QCOMPARE(f.store->readStatus(), status);
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        f.state->loadState();
        QCOMPARE(f.host.name, loadedName);
        // Changes the list after loading, so the checks below can tell a real save from a file
        // that was left alone.
        f.host.name = u"Changed"_s;
        f.state->saveState();
        // The first turn does the write, and the second delivers a message that the write may have
        // queued.
        endEvent();
        endEvent();
        // QDir::System is needed for the pipe and the device link to be listed at all. The names
        // come sorted, so the lists below can be compared as they stand.
        const QStringList folder
            = QDir(f.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);

        switch (status) {
        case PreferencesStore::ReadStatus::Malformed: {
            // A byte-identical copy beside the file, named to the user; the
            // file itself now holds what the program saved.
            const QString aside = f.store->keptAsidePath();
            QVERIFY(aside.startsWith(f.dir.filePath(u"prefs.unreadable-"_s)));
            QFile kept(aside);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), content);
            QCOMPARE(folder, (QStringList { u"prefs.ini"_s, QFileInfo(aside).fileName() }));
            // One message, not two. When the list itself was lost the text speaks of the timer
            // lists, otherwise only of the preferences file.
            QCOMPARE(f.host.messages,
                QStringList { loadedName == u"Rudozu"_s ? stateUnreadable(aside)
                                                        : preferencesKeptAside(aside) });
            QVERIFY(written.size() >= 1);
            // A second store on the same path shows what is on disk, independent of anything the
            // first one holds in memory.
            PreferencesStore reread(path);
            QCOMPARE(reread.readStatus(), PreferencesStore::ReadStatus::Read);
            QCOMPARE(
                text(ShareText::decode(reread.getString(SavedState::stateKey).value_or(QString()))
                         .value()["current"]["name"]),
                u"Changed"_s);
            // Other settings must survive the save. The files with a stray line and with a byte
            // that is not UTF-8 both say soundEnabled=false, so false is expected back; the file
            // with the key twice has no such line, so nothing is.
            if (kind != BadFile::RandomBytes)
                QCOMPARE(reread.getBool(u"soundEnabled"_s),
                    kind == BadFile::KeyTwice ? std::nullopt : std::optional(false));
            break;
        }
        case PreferencesStore::ReadStatus::NotAFile:
            // Nothing opened for writing, nothing created; the lists live on
            // in memory and the user learns why they are not saved.
            QCOMPARE(written.size(), 0);
            QVERIFY(f.state->savesFailing());
            QCOMPARE(f.host.messages, QStringList { preferencesNotAFile(path) });
            QCOMPARE(folder, QStringList { u"prefs.ini"_s });
            // The path must still be there and still not be a regular file, so the pipe was not
            // replaced by a saved one.
            if (kind == BadFile::Fifo)
                QVERIFY(QFileInfo(path).isFile() == false && QFileInfo(path).exists());
#ifdef Q_OS_UNIX
            if (kind == BadFile::LinkToDevNull) {
                QVERIFY(QFileInfo(path).isSymLink());
                struct stat device
                {
                };
                // A store that followed the link and replaced its target, as it does for a link to
                // a regular file, could turn the device into a plain file when run with enough
                // rights.
                QCOMPARE(::stat("/dev/null", &device), 0);
                QVERIFY(S_ISCHR(device.st_mode));
            }
#endif
            if (kind == BadFile::Folder)
                QVERIFY(QFileInfo(path).isDir());
            break;
        case PreferencesStore::ReadStatus::Read: {
            // Written through the link: the target replaced, the link kept.
            QVERIFY(f.host.messages.isEmpty());
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(folder, (QStringList { u"dotfiles"_s, u"prefs.ini"_s }));
            // The folder of the target has to hold the target alone, so no temporary file of the
            // write stays behind there.
            QCOMPARE(QDir(f.dir.filePath(u"dotfiles"_s))
                         .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                QStringList { u"prefs.ini"_s });
            QCOMPARE(text(f.stored()["current"]["name"]), u"Changed"_s);
            // Opens the target directly and not through the link, which shows that the new data
            // went into the linked file.
            PreferencesStore reread(f.dir.filePath(u"dotfiles/prefs.ini"_s));
            QCOMPARE(
                text(ShareText::decode(reread.getString(SavedState::stateKey).value_or(QString()))
                         .value()["current"]["name"]),
                u"Changed"_s);
            break;
        }
        case PreferencesStore::ReadStatus::Unreadable:
            QFAIL("not a case of this table");
        }
    }

    // Writes that fail part-way (the file size limit of a child process
    // that saves a larger list over a good one): the good file stays byte
    // for byte, no half-written file is left, and the failure reaches the
    // log and the screen.
    void writeFailingPartWayKeepsTheOldFile_data()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows sets no limit on a process's file sizes");
#endif
        QTest::addColumn<qint64>("limit");
        // Measured and not written down as a number, because the last two limits depend on it: one
        // stops the write half-way, the other just one byte short of success.
        const qint64 full = savedSizeWithoutLimit();
        // Above 8192, the fixed limits up to 4096 all lie below the full size, so each row is sure
        // to cut the write short.
        QVERIFY(full > 8192);
        QTest::newRow("nothing") << qint64(0);
        QTest::newRow("1 byte") << qint64(1);
        QTest::newRow("100 bytes") << qint64(100);
        QTest::newRow("4 KiB") << qint64(4096);
        QTest::newRow("half") << full / 2;
        QTest::newRow("all but the last byte") << full - 1;
    }

    void writeFailingPartWayKeepsTheOldFile()
    {
        QFETCH(qint64, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            // The inner block ends the store's life before the file is read, so the bytes taken as
            // the reference are final.
            PreferencesStore store(path);
            QVERIFY(store.setString(SavedState::stateKey,
                shareText(R"({"current":{"name":"Good","timers":[{"duration":5,"step":true,)"
                          R"("name":"x"}]},"history":[]})")));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const SaveRun run = saveLargerList(path, limit);
        // The child returns 0 whenever it gets to its end, even when no save worked. A failed save
        // shows only in its log and messages, which are checked further down.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // QDir::Hidden is included so that a leftover temporary file with a leading dot would be
        // found as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList { u"prefs.ini"_s });
        QVERIFY2(run.log.contains("Error saving state: "), run.log.constData());
        // Compares the end of the output, because the message about the failed save has to be the
        // last one shown.
        QVERIFY2(run.shown.endsWith("shown: Timer lists cannot be saved\n"), run.shown.constData());
    }

    // A malformed file that cannot be copied aside (here: no file can grow
    // past a few bytes) is left as it is, and the message says that its
    // data is still there, not in a copy that was never made.
    void malformedFileThatCannotBeCopiedStaysWhereItIs()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows sets no limit on a process's file sizes");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        // 8192 bytes against the limit of 1024 given to the child below: a copy of the file has to
        // break off after an eighth of it.
        QByteArray garbage(8192, '\0');
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(garbage), garbage.size());
        file.close();

        const SaveRun run = saveLargerList(path, 1024);
        QCOMPARE(run.exitCode, 0);
        // Only the start of the output is compared, since messages about failing saves may follow
        // this one.
        const QByteArray told = "shown: Saved timer lists could not be read. Their data is "
                                "still in "
            + path.toUtf8() + '\n';
        QVERIFY2(run.shown.startsWith(told), run.shown.constData());
        // "unreadable-" is part of the name a copy would get, so this makes sure that the user is
        // not sent to one.
        QVERIFY2(!run.shown.contains("unreadable-"), run.shown.constData());
        QVERIFY2(run.log.contains("could not be kept as"), run.log.constData());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
        // The attempt to copy must not leave a partial copy in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList { u"prefs.ini"_s });
    }

    // Each row is a text that cannot be taken as a whole state: some don't decode, others decode
    // to JSON with a part that has the wrong type or is absent. The test expects the same result
    // for all of them, the default list and an empty history.
    void unreadableStateStartsOverAndIsKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no history") << shareText(R"({"current":{"name":"A","timers":[]}})");
        QTest::newRow("not Base64") << u"garbage, not Base64!"_s;
        QTest::newRow("empty") << QString(u""_s);
        QTest::newRow("not gzip") << QString::fromLatin1(QByteArray("plain").toBase64());
        QTest::newRow("an array") << forgedShareText("[]");
        QTest::newRow("history not an array")
            << shareText(R"({"current":{"name":"A","timers":[]},"history":{}})");
        QTest::newRow("history entry without timers")
            << shareText(R"({"current":{"name":"A","timers":[]},"history":[{"name":"B"}]})");
        QTest::newRow("history entry not an object")
            << shareText(R"({"current":{"name":"A","timers":[]},"history":[3]})");
        QTest::newRow("no current") << shareText(R"({"history":[]})");
        QTest::newRow("name not a text")
            << shareText(R"({"current":{"name":5,"timers":[]},"history":[]})");
        QTest::newRow("timers not an array")
            << shareText(R"({"current":{"name":"A","timers":{}},"history":[]})");
        QTest::newRow("too many timers") << [] {
            Json document = Json::parse(R"({"current":{"name":"A","timers":[]},"history":[]})");
            const Json entry = Json::parse(R"({"duration":1,"step":true,"name":""})");
            // The loop includes the limit itself and so adds maxListTimers + 1 entries, the
            // smallest number that has to be refused.
            for (std::size_t i = 0; i <= CurrentList::maxListTimers; ++i)
                document["current"]["timers"].push_back(entry);
            return ShareText::encode(document).value();
        }();
        // Every check runs before anything changes: the good history is not
        // taken either.
        QTest::newRow("good history, no timers")
            << shareText(R"({"current":{"name":"A"},"history":[{"name":"B","timers":[]}]})");
    }

    void unreadableStateStartsOverAndIsKept()
    {
        QFETCH(QString, text);
        Fixture f;
        // An older kept text is already there. The check after loading shows that the newer
        // unreadable text replaces it.
        QVERIFY(f.store->setString(SavedState::unreadableStateKey, u"an older one"_s));
        f.storeState(text);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(uR"(^Error loading state: .+ \(the unreadable )"
                               uR"(state is kept under "rudozu_state_unreadable"\)$)"_s));
        f.state->loadState();

        // Checked before endEvent() on purpose: the copy has to exist before the default list is
        // written over the original key, or the only copy of the data would be gone.
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        QCOMPARE(f.host.name, u"Rudozu"_s);
        QVERIFY(f.host.messages.isEmpty()); // from the event loop, once the screen is there
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        QVERIFY(f.state->history().empty());
        endEvent();
        QCOMPARE(int(f.stored()["current"]["timers"].size()), 1);
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        // The file as a whole was readable here, so the message names the file together with the
        // key inside it and not a copy beside it.
        QCOMPARE(f.host.messages,
            QStringList { stateUnreadable(
                f.dir.filePath(u"prefs.ini"_s) + u" (\"rudozu_state_unreadable\")"_s) });
    }

    void unreadableEntryIsKeptBeforeTheListIsSaved_data()
    {
        // Each entry is valid JSON but no usable timer: a number too large or not whole, a value
        // of the wrong type, or a field that isn't there. The test puts it second in a list whose
        // first entry is good.
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("huge duration")
            << QByteArray(R"({"duration":1e300,"step":false,"name":"x"})");
        QTest::newRow("fraction") << QByteArray(R"({"duration":3.5,"step":false,"name":"x"})");
        QTest::newRow("duration as text")
            << QByteArray(R"({"duration":"60","step":false,"name":"x"})");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("no name") << QByteArray(R"({"duration":60,"step":false})");
        QTest::newRow("step as number") << QByteArray(R"({"duration":60,"step":1,"name":"x"})");
    }

    void unreadableEntryIsKeptBeforeTheListIsSaved()
    {
        QFETCH(QByteArray, entry);
        Fixture f;
        const QByteArray document
            = R"({"current":{"name":"A","timers":[{"duration":10,"step":true,"name":"a1"},)" + entry
            + R"(]},"history":[]})";
        const QString text = shareText(document.constData());
        f.storeState(text);
        // Entries are counted from 1 in the message, so the bad one behind "a1" is entry 2.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(uR"(^Error loading state: timer entry 2 of the current list "A" )"
                               uR"(cannot be read: .+ \(the unreadable state is kept under )"
                               uR"("rudozu_state_unreadable"\)$)"_s));
        f.state->loadState();
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        // One bad entry doesn't discard the list as a bad state does: there are still two rows,
        // and the first is exactly as stored.
        QCOMPARE(f.host.rows.size(), 2u);
        QCOMPARE(f.host.rows.front(), row(10, true, u"a1"_s));
        endEvent();
        // By now the list has been saved with the row that stands in for the bad entry, so the
        // kept text is the only place where the original entry survives.
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        QCOMPARE(f.host.messages.size(), 1);
    }

    void restoringAListWithAnUnreadableEntryKeepsTheStoredText()
    {
        Fixture f;
        // The bad entry sits in the history and not in the current list. The warning about it is
        // expected only from restoreTimerList(), after the load is over.
        f.storeState(shareText(R"({"current":{"name":"A","timers":[]},)"
                               R"("history":[{"name":"B","timers":[{"duration":"60"}]}]})"));
        f.state->loadState();
        endEvent();
        // Taken before restoring, because the kept copy has to equal the text as it was stored
        // just before the restored list is saved over it.
        const std::optional<QString> stored = f.store->getString(SavedState::stateKey);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                uR"(^Error loading state: timer entry 1 of the list "B" of the history )"_s));
        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), stored);
        QCOMPARE(f.host.name, u"B"_s);
        endEvent();
        // Checked again after the event turn, so the save that follows the restore must leave the
        // copy alone.
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), stored);
    }

    void tutorialIsAskedForUntilShown_data()
    {
        // The empty optional stands for a key that was never stored. It has to act like false:
        // both ask for the tutorial once.
        QTest::addColumn<std::optional<bool>>("shown");
        QTest::addColumn<int>("requests");
        QTest::newRow("never stored") << std::optional<bool>() << 1;
        QTest::newRow("false") << std::optional<bool>(false) << 1;
        QTest::newRow("true") << std::optional<bool>(true) << 0;
    }

    void tutorialIsAskedForUntilShown()
    {
        QFETCH(std::optional<bool>, shown);
        QFETCH(int, requests);
        Fixture f;
        // Writes the key only when the row has a value, so the first row really tests a store
        // without it.
        if (shown)
            QVERIFY(f.store->setBool(SavedState::tutorialShownKey, *shown));
        QSignalSpy tutorial(f.state.get(), &SavedState::tutorialRequested);
        f.state->loadStateAndInitializeTutorial();
        QVERIFY(f.state->isLoaded());
        QCOMPARE(tutorial.count(), 0); // once the rows are there
        endEvent();
        QCOMPARE(tutorial.count(), requests);
    }

    void newListTakesTheFirstFreeName()
    {
        Fixture f;
        // Three near misses are in the history. "Rudozu" is the current list and "Rudozu 1" is
        // taken, so the search for a free name has to end at "Rudozu 2".
        f.storeState(shareText(
            R"({"current":{"name":"Rudozu","timers":[{"duration":150,"step":false,"name":"a"}]},)"
            R"("history":[{"name":"Rudozu 1","timers":[]},{"name":"rudozu","timers":[]},)"
            R"({"name":"Rudozu ","timers":[]}]})"));
        f.state->loadState();
        f.state->createNewList();

        // Names compare exactly: "rudozu" and "Rudozu " are other names.
        QCOMPARE(f.host.name, u"Rudozu 2"_s);
        QCOMPARE(f.state->historyNames(),
            (QStringList { u"Rudozu"_s, u"Rudozu 1"_s, u"rudozu"_s, u"Rudozu "_s }));
        // QVERIFY: Qt Test cannot print a vector of JSON values where QDebug
        // knows a Windows MSG, which JSON would try to be built from.
        QVERIFY(f.state->history().front().timers
            == std::vector<Json> { Json::parse(R"({"duration":150,"step":false,"name":"a"})") });
        // No row to copy a duration from.
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        endEvent();
        QCOMPARE(text(f.stored()["current"]["name"]), u"Rudozu 2"_s);
        // The former current list went to the front of the three stored ones, which makes four and
        // just fills the history.
        QCOMPARE(int(f.stored()["history"].size()), 4);
    }

    void newListsKeepTheFourMostRecent()
    {
        Fixture f;
        f.state->loadState();
        // The first four calls make "Rudozu 1" to "Rudozu 4". The fifth pushes "Rudozu" out of the
        // full history before a name is picked, so that name is free and used again; the sixth
        // pushes out "Rudozu 1" and takes it in the same way.
        for (int i = 0; i < 6; ++i)
            f.state->createNewList();
        QCOMPARE(f.host.name, u"Rudozu 1"_s);
        QCOMPARE(f.state->historyNames(),
            (QStringList { u"Rudozu"_s, u"Rudozu 4"_s, u"Rudozu 3"_s, u"Rudozu 2"_s }));
    }

    // A new or restored list that pushes lists out of the full history (a
    // stored history may hold more than four) tells them all, and its undo
    // puts back the current list and the whole history as they were, in
    // memory and on disk. Restoring swaps: nothing leaves a full history.
    void replacementThatPushesListsOutIsUndoneWhole_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("action");
        // The names expected to leave, in history order. A new list puts "Now" in front and keeps
        // four, so of six stored ones Now, A, B and C stay and D, E and F leave. Restoring B takes
        // it out first: Now, A, C and D stay, and only E and F leave.
        QTest::addColumn<QStringList>("left");
        // "Drop" has a timer of its own, so an undo that brought back the name but not the rows
        // would fail the comparison.
        const QString four
            = uR"([{"name":"A","timers":[]},{"name":"B","timers":[]},)"
              uR"({"name":"C","timers":[]},)"
              uR"({"name":"Drop","timers":[{"duration":300,"step":false,"name":"Run"}]}])"_s;
        const QString six = uR"([{"name":"A","timers":[]},{"name":"B","timers":[]},)"
                            uR"({"name":"C","timers":[]},{"name":"D","timers":[]},)"
                            uR"({"name":"E","timers":[]},{"name":"F","timers":[]}])"_s;
        QTest::newRow("new list, full history") << four << u"new"_s << QStringList { u"Drop"_s };
        QTest::newRow("new list, six stored")
            << six << u"new"_s << QStringList { u"D"_s, u"E"_s, u"F"_s };
        QTest::newRow("restore, six stored")
            << six << u"restore"_s << QStringList { u"E"_s, u"F"_s };
        QTest::newRow("restore, full history") << four << u"restore"_s << QStringList();
    }

    void replacementThatPushesListsOutIsUndoneWhole()
    {
        QFETCH(QString, history);
        QFETCH(QString, action);
        QFETCH(QStringList, left);
        Fixture f;
        const Json document = Json::parse(
            uR"({"current":{"name":"Now","timers":[{"duration":10,"step":true,"name":"n"},)"
            uR"({"duration":20,"step":false,"name":"m"}]},"history":%1})"_s.arg(history)
                .toStdString());
        f.storeState(ShareText::encode(document).value());
        f.state->loadState();
        endEvent();
        // A copy of the current list and the whole history, taken after the load has settled, to
        // compare with what the undo brings back.
        const SavedState::Lists before = f.state->lists();
        QSignalSpy told(f.state.get(), &SavedState::listsLeftHistory);

        if (action == u"new")
            f.state->createNewList();
        else
            f.state->restoreTimerList(f.state->history().at(1));
        QCOMPARE(told.count(), left.isEmpty() ? 0 : 1);
        // The undo exists only when a list was pushed out. A swap that loses nothing can be
        // reversed by restoring again and gets none.
        QCOMPARE(f.state->hasReplacementUndo(), !left.isEmpty());
        if (left.isEmpty()) {
            QCOMPARE(f.state->undoReplacement(), SavedState::Undo::NothingToUndo);
            return;
        }
        QCOMPARE(told.takeFirst().at(0).toStringList(), left);
        QCOMPARE(f.state->history().size(), SavedState::historyCapacity);
        // The replacement's own saves are no later change: the offer stands.
        endEvent();
        QVERIFY(f.state->isReplacementUndoOffered());

        QCOMPARE(f.state->undoReplacement(), SavedState::Undo::Undone);
        QVERIFY(f.state->lists() == before);
        QVERIFY(!f.state->hasReplacementUndo());
        QVERIFY(!f.state->isReplacementUndoOffered());
        endEvent();
        // The whole document is compared, so all six stored lists have to be back on disk even
        // though the history now keeps only four.
        QVERIFY(f.stored() == document);
        // Once.
        QCOMPARE(f.state->undoReplacement(), SavedState::Undo::NothingToUndo);
        QCOMPARE(told.count(), 0);
    }

    // The offer to undo ends with the next change of the lists. The undo is
    // refused while the lists differ from what the replacement left, so that
    // nothing made since is lost and nothing is half restored; once they are
    // as it left them again (a removed row put back) it goes through. Another
    // replacement ends it.
    void changedListsAreNotUndone_data()
    {
        // Names an action of the test below, not a text to be entered. "rename back" shares its
        // start with "rename" and so runs the same first step there.
        QTest::addColumn<QString>("change");
        QTest::addColumn<SavedState::Undo>("result");
        QTest::newRow("row renamed") << u"rename"_s << SavedState::Undo::ListsChanged;
        QTest::newRow("row added") << u"add"_s << SavedState::Undo::ListsChanged;
        QTest::newRow("history entry removed") << u"history"_s << SavedState::Undo::ListsChanged;
        QTest::newRow("list restored") << u"restore"_s << SavedState::Undo::NothingToUndo;
        QTest::newRow("renamed and back") << u"rename back"_s << SavedState::Undo::Undone;
    }

    void changedListsAreNotUndone()
    {
        QFETCH(QString, change);
        QFETCH(SavedState::Undo, result);
        Fixture f;
        f.storeState(shareText(
            R"({"current":{"name":"Now","timers":[]},"history":[{"name":"A","timers":[]},)"
            R"({"name":"B","timers":[]},{"name":"C","timers":[]},{"name":"D","timers":[]}]})"));
        f.state->loadState();
        const SavedState::Lists before = f.state->lists();
        // The stored history is full, so this pushes "D" out and creates the undo that the rest of
        // the test works on.
        f.state->createNewList();
        endEvent();
        QVERIFY(f.state->isReplacementUndoOffered());
        QSignalSpy undoChanges(f.state.get(), &SavedState::replacementUndoChanged);

        if (change.startsWith(u"rename")) {
            f.host.rows.at(0).name = u"Tea"_s;
            f.state->saveState();
            if (change == u"rename back") {
                // "Timer 1" is the name the row of the new list had, so the lists are again
                // exactly what the replacement left.
                f.host.rows.at(0).name = u"Timer 1"_s;
                f.state->saveState();
            }
        } else if (change == u"add") {
            f.host.addTimer();
        } else if (change == u"history") {
            f.state->removeHistoryEntries(u"A"_s);
            f.state->saveState();
        } else {
            // Takes "Now" back out of the full history, so no list leaves it and no new undo takes
            // the place of the one that ends here.
            f.state->restoreTimerList(f.state->history().front());
        }
        // Holds for "rename back" too: the offer doesn't return with the old name, although the
        // undo itself still works.
        QVERIFY(!f.state->isReplacementUndoOffered());
        // One signal in each case, even where two saves are asked for, because the offer can end
        // only once.
        QCOMPARE(undoChanges.count(), 1);
        endEvent();
        // Taken after the change, so that a refused undo can be shown to have altered neither the
        // lists in memory nor, further down, the stored text.
        const SavedState::Lists changed = f.state->lists();
        const Json stored = f.stored();

        QCOMPARE(f.state->undoReplacement(), result);
        if (result == SavedState::Undo::Undone) {
            QVERIFY(f.state->lists() == before);
            return;
        }
        QVERIFY(f.state->lists() == changed);
        endEvent();
        QVERIFY(f.stored() == stored);
    }

    void restoringSwapsWithTheCurrentList()
    {
        Fixture f;
        f.storeState(shareText(
            R"({"current":{"name":"A","timers":[{"duration":10,"step":true,"name":"a1"},)"
            R"({"duration":20,"step":false,"name":"a2"}]},)"
            R"("history":[{"name":"B","timers":[{"duration":30,"step":false,"name":"b1"}]},)"
            R"({"name":"C","timers":[]}]})"));
        f.state->loadState();
        // Pretends that the second row is running. The list that replaces it has only one row, so
        // the check for -1 below makes sure that no stale index is left.
        f.host.startedRow = 1;

        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.host.name, u"B"_s);
        QCOMPARE(f.host.rows, std::vector { row(30, false, u"b1"_s) });
        QCOMPARE(f.host.startedRow, -1);
        // "B" left the history and "A" took the front, while "C" kept its place. Restoring the
        // front entry once more therefore undoes the swap.
        QCOMPARE(f.state->historyNames(), (QStringList { u"A"_s, u"C"_s }));

        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.host.name, u"A"_s);
        QCOMPARE(f.host.rows, (std::vector { row(10, true, u"a1"_s), row(20, false, u"a2"_s) }));
        QCOMPARE(f.state->historyNames(), (QStringList { u"B"_s, u"C"_s }));
        endEvent();
        QCOMPARE(text(f.stored()["current"]["name"]), u"A"_s);
        QCOMPARE(text(f.stored()["history"][0]["timers"][0]["name"]), u"b1"_s);
    }

    void emptyRestoredListSavesNothingUntilTheNextChange()
    {
        Fixture f;
        f.storeState(shareText(
            R"({"current":{"name":"A","timers":[{"duration":10,"step":true,"name":"a1"}]},)"
            R"("history":[{"name":"Empty","timers":[]}]})"));
        f.state->loadState();
        endEvent();
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);

        // A list without rows has no row whose reading could ask for a save, so the restore alone
        // must not cause a write.
        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.host.name, u"Empty"_s);
        QVERIFY(f.host.rows.empty());
        endEvent();
        QCOMPARE(written.count(), 0);
        // The file still holds the lists as they were before the restore, until something else
        // asks for a save.
        QCOMPARE(text(f.stored()["current"]["name"]), u"A"_s);

        f.host.addTimer();
        endEvent();
        QCOMPARE(written.count(), 1);
        QCOMPARE(text(f.stored()["current"]["name"]), u"Empty"_s);
        // The first save after the restore writes everything at once, including the history entry
        // that the restore had changed only in memory.
        QCOMPARE(text(f.stored()["history"][0]["name"]), u"A"_s);
    }

    void sixStoredEntriesStayUntilTheNextInsertion()
    {
        Fixture f;
        // Builds H1 to H6, two more than the history keeps when a list is inserted.
        QString history;
        for (int i = 1; i <= 6; ++i)
            history += (i > 1 ? u","_s : QString()) + uR"({"name":"H%1","timers":[]})"_s.arg(i);
        f.storeState(
            shareText((uR"({"current":{"name":"A","timers":[]},"history":[)"_s + history + u"]}"_s)
                          .toUtf8()
                          .constData()));
        f.state->loadState();
        QCOMPARE(int(f.state->history().size()), 6);
        // An ordinary change writes all six back. Loading and saving must not shorten the history,
        // or lists would vanish without any action on them.
        f.host.addTimer();
        endEvent();
        QCOMPARE(int(f.stored()["history"].size()), 6);

        // The insertion is what trims: A goes to the front, H1 to H3 stay, and H4 to H6 leave.
        f.state->createNewList();
        QCOMPARE(f.state->historyNames(), (QStringList { u"A"_s, u"H1"_s, u"H2"_s, u"H3"_s }));
    }

    void removingFromTheHistoryAsksFirst()
    {
        Fixture f;
        f.storeState(
            shareText(R"({"current":{"name":"A","timers":[]},)"
                      R"("history":[{"name":"B","timers":[]},{"name":"C","timers":[]}]})"));
        f.state->loadState();
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);

        // The answer is prepared before the call, so the question is settled at once and the
        // history can be checked right after it.
        f.prompts.confirmAnswers = { false };
        f.state->removeFromHistory(u"B"_s);
        QCOMPARE(f.prompts.asked,
            QStringList { u"confirm: Delete \"B\"? / Are you sure you want to delete this "
                          u"timer list?"_s });
        QCOMPARE(f.state->historyNames(), (QStringList { u"B"_s, u"C"_s }));
        endEvent();
        // The current list is empty, so the load asked for no save either, and the count covers
        // both the load and the refused removal.
        QCOMPARE(written.count(), 0);

        f.prompts.confirmAnswers = { true };
        f.state->removeFromHistory(u"B"_s);
        QCOMPARE(f.state->historyNames(), QStringList { u"C"_s });
        endEvent();
        QCOMPARE(written.count(), 1);
        QCOMPARE(f.stored()["history"].dump(), R"([{"name":"C","timers":[]}])");
    }

    void answerAfterTheScreenWentAwayChangesNothing()
    {
        Fixture f;
        f.state->loadState();
        f.state->saveCurrentState();
        // No answer is prepared this time, so the task stops at the question and is kept here to
        // be finished later.
        auto task = f.state->removeFromHistory(u"Rudozu"_s);
        QVERIFY(!task.isReady());
        // Destroys the state while its question is still open, as when the screen closes under a
        // dialog.
        f.state.reset();
        // The answer is yes, the one that would lead to a removal. The task has to run to its end
        // without touching the state that is gone.
        f.prompts.confirmAnswers = { true };
        f.prompts.answered();
        QCoreApplication::sendPostedEvents();
        QVERIFY(task.isReady());
    }
};

// Run as a child of the test: loads the preferences at argv[2] and saves a
// larger list over them, printing what the screen would show.
int saveLargerList(const QString &path)
{
    // This overload with one parameter does the work inside the child; the one with a limit, near
    // the top, starts that child.
    PreferencesStore store(path);
    FakeCurrentList host;
    FakePrompts prompts;
    SavedState state(store, host, prompts);
    host.onSave = [&state] { state.saveState(); };
    state.loadState();
    // Lets the save asked for by the load happen first, so the larger list is a second write of
    // its own.
    endEvent();
    host.name = u"Larger"_s;
    host.rows.clear();
    // The seed is fixed so that a run without a limit and the runs with one save the same rows.
    QRandomGenerator random(5);
    // Random names in base 36 compress badly, and 400 rows of them keep the saved file above the
    // size that the limits in the test need.
    for (int i = 0; i < 400; ++i)
        host.rows.push_back(row(random.bounded(1, 3600), i % 2 == 0,
            QString::number(random.generate64(), 36) + QString::number(random.generate64(), 36)));
    state.saveState();
    endEvent();
    // The message about a failed write is queued by that write, so it arrives one turn later.
    // Without this turn it would not be printed.
    endEvent();
    for (const QString &message : std::as_const(host.messages))
        std::printf("shown: %s\n", qPrintable(message));
    return 0;
}

int main(int argc, char **argv)
{
    // Created before the choice below, because both the tests and the child need an event loop for
    // their saves.
    QCoreApplication app(argc, argv);
    // The child's option is handled before Qt Test sees the arguments, which would otherwise take
    // it for one of its own.
    if (argc == 3 && qstrcmp(argv[1], "--save-larger-list") == 0)
        return saveLargerList(QString::fromLocal8Bit(argv[2]));
    TestSavedState test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_savedstate.moc"
