#include "compressionutils.h"
#include "fakelisthost.h"
#include "fakeprompts.h"
#include "forgedsharetext.h"
#include "listtesting.h"
#include "preferencesstore.h"
#include "savedstate.h"
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace listtesting;

namespace {

// A store in a temporary folder and the saved state of a fake main screen,
// wired as the main screen wires them: every full row read asks for a save.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> store;
    FakeListHost host;
    FakePrompts prompts;
    std::unique_ptr<SavedState> state;

    Fixture() { open(); }

    // A new run of the program on the same file.
    void open()
    {
        state.reset();
        store = std::make_unique<PreferencesStore>(dir.filePath(u"prefs.ini"_s));
        host = FakeListHost();
        state = std::make_unique<SavedState>(*store, host, prompts);
        host.onSave = [this] { state->saveState(); };
    }

    void storeState(const QString &text) { QVERIFY(store->setString(SavedState::stateKey, text)); }

    [[nodiscard]] Json stored() const
    {
        return CompressionUtils::decompressToJson(
            store->getString(SavedState::stateKey).value_or(QString()))
            .value();
    }
};

} // namespace

class TestSavedState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunStartsWithOneDefaultRowAndStoresIt()
    {
        Fixture f;
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        f.state->loadState();
        QCOMPARE(f.host.name, u"Rudozu"_s);
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        QVERIFY(f.state->history().empty());
        QVERIFY(f.state->isLoaded());
        QCOMPARE(written.count(), 0);

        endEvent();
        QCOMPARE(written.count(), 1);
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
        QCOMPARE(f.stored().dump(), Json::parse(document).dump());
    }

    void savesOfOneEventBecomeOneWrite()
    {
        Fixture f;
        f.state->loadState();
        endEvent();
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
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
        f.state->flush();
        QCOMPARE(written.count(), 2);
        QCOMPARE(text(f.stored()["current"]["name"]), u"Flushed"_s);
        endEvent();
        QCOMPARE(written.count(), 2);
    }

    void quittingWritesThePendingSave()
    {
        Fixture f;
        f.state->loadState();
        endEvent();
        f.host.name = u"Last change"_s;
        f.state->saveState();
        QVERIFY(QMetaObject::invokeMethod(
            QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        QCOMPARE(text(f.stored()["current"]["name"]), u"Last change"_s);
    }

    void nothingIsWrittenBeforeTheStateIsLoaded()
    {
        Fixture f;
        f.storeState(u"kept as it is"_s);
        f.state->saveState();
        f.state->flush();
        endEvent();
        QCOMPARE(f.store->getString(SavedState::stateKey), u"kept as it is"_s);
    }

    void failedWritesAreLoggedAndShownOncePerRunOfFailures()
    {
        QTemporaryDir dir;
        // A path below a regular file can never be written, not even by root.
        const QString folder = dir.filePath(u"file"_s);
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PreferencesStore store(folder + u"/prefs.ini"_s);
        FakeListHost host;
        FakePrompts prompts;
        SavedState state(store, host, prompts);
        host.onSave = [&state] { state.saveState(); };
        state.loadState();
        const QString failed = host.locale().translations().messages.saveFailed;
        for (int i = 0; i < 2; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(u"^Error saving state: .+prefs.ini$"_s));
            state.saveState();
            endEvent();
        }
        QCOMPARE(host.rows.size(), 1u);
        QCOMPARE(host.messages, QStringList { failed });

        // Writable again: a success, then a new failure is shown again.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder));
        QSignalSpy written(&state, &SavedState::stateWritten);
        state.saveState();
        endEvent();
        QCOMPARE(written.size(), 1);
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving state: .+"_s));
        state.saveState();
        endEvent();
        endEvent(); // the message, queued by the write
        QCOMPARE(host.messages, (QStringList { failed, failed }));
    }

    // QSettings reports a file it could not parse in full as a format error
    // and keeps that status after every later write.
    void garbagePreferencesAreKeptAsideAndSavesSucceed()
    {
        Fixture f;
        f.store.reset();
        const QString path = f.dir.filePath(u"prefs.ini"_s);
        const QByteArray garbage("\x01\x02 garbage\n[broken\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot parse .+prefs.ini"_s));
        f.open();
        const QString aside = f.store->keptAsidePath();
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(u"^Error loading state: the preferences file cannot be parsed"_s));
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        f.state->loadState();
        endEvent();
        QCOMPARE(written.size(), 1);
        QCOMPARE(f.host.messages,
            QStringList { f.host.locale().translations().messages.stateUnreadable(aside) });
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);

        f.host.name = u"Written after"_s;
        f.state->saveState();
        endEvent();
        QCOMPARE(written.size(), 2);

        f.open();
        QCOMPARE(f.store->readStatus(), PreferencesStore::ReadStatus::Read);
        f.state->loadState();
        QCOMPARE(f.host.name, u"Written after"_s);
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
    }

    void unreadablePreferencesAreLeftAlone()
    {
        Fixture f;
        f.store.reset();
        // Root reads a file of mode 000; nobody reads a folder as a file.
        const QString path = f.dir.filePath(u"prefs.ini"_s);
        QVERIFY(QDir().mkdir(path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot read .+prefs.ini"_s));
        f.open();
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(u"^Error loading state: the preferences file cannot be read: "_s));
        QSignalSpy written(f.state.get(), &SavedState::stateWritten);
        f.state->loadState();
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        f.state->saveState();
        f.state->flush();
        endEvent();
        QCOMPARE(written.size(), 0);
        QCOMPARE(f.host.messages,
            QStringList { f.host.locale().translations().messages.stateUnreadable(path) });
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList { u"prefs.ini"_s });
    }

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
            for (std::size_t i = 0; i <= ListHost::maxListTimers; ++i)
                document["current"]["timers"].push_back(entry);
            return CompressionUtils::compressJson(document).value();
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
        QVERIFY(f.store->setString(SavedState::unreadableStateKey, u"an older one"_s));
        f.storeState(text);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(uR"(^Error loading state: .+ \(the unreadable )"
                               uR"(state is kept under "rudozu_state_unreadable"\)$)"_s));
        f.state->loadState();

        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        QCOMPARE(f.host.name, u"Rudozu"_s);
        QVERIFY(f.host.messages.isEmpty()); // from the event loop, once the screen is there
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        QVERIFY(f.state->history().empty());
        endEvent();
        QCOMPARE(int(f.stored()["current"]["timers"].size()), 1);
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        QCOMPARE(f.host.messages,
            QStringList { f.host.locale().translations().messages.stateUnreadable(
                f.dir.filePath(u"prefs.ini"_s) + u" (\"rudozu_state_unreadable\")"_s) });
    }

    void unreadableEntryIsKeptBeforeTheListIsSaved_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("huge duration") << QByteArray(R"({"duration":1e300,"step":false,"name":"x"})");
        QTest::newRow("fraction") << QByteArray(R"({"duration":3.5,"step":false,"name":"x"})");
        QTest::newRow("duration as text") << QByteArray(R"({"duration":"60","step":false,"name":"x"})");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("no name") << QByteArray(R"({"duration":60,"step":false})");
        QTest::newRow("step as number") << QByteArray(R"({"duration":60,"step":1,"name":"x"})");
    }

    void unreadableEntryIsKeptBeforeTheListIsSaved()
    {
        QFETCH(QByteArray, entry);
        Fixture f;
        const QByteArray document
            = R"({"current":{"name":"A","timers":[{"duration":10,"step":true,"name":"a1"},)"
            + entry + R"(]},"history":[]})";
        const QString text = shareText(document.constData());
        f.storeState(text);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(uR"(^Error loading state: timer entry 2 of the current list "A" )"
                               uR"(cannot be read: .+ \(the unreadable state is kept under )"
                               uR"("rudozu_state_unreadable"\)$)"_s));
        f.state->loadState();
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        QCOMPARE(f.host.rows.size(), 2u);
        QCOMPARE(f.host.rows.front(), row(10, true, u"a1"_s));
        endEvent();
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), text);
        QCOMPARE(f.host.messages.size(), 1);
    }

    void restoringAListWithAnUnreadableEntryKeepsTheStoredText()
    {
        Fixture f;
        f.storeState(shareText(R"({"current":{"name":"A","timers":[]},)"
                               R"("history":[{"name":"B","timers":[{"duration":"60"}]}]})"));
        f.state->loadState();
        endEvent();
        const std::optional<QString> stored = f.store->getString(SavedState::stateKey);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                uR"(^Error loading state: timer entry 1 of the list "B" of the history )"_s));
        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), stored);
        QCOMPARE(f.host.name, u"B"_s);
        endEvent();
        QCOMPARE(f.store->getString(SavedState::unreadableStateKey), stored);
    }

    void tutorialIsAskedForUntilShown_data()
    {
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
        QCOMPARE(f.state->history().front().timers,
            std::vector<Json> { Json::parse(R"({"duration":150,"step":false,"name":"a"})") });
        // No row to copy a duration from.
        QCOMPARE(f.host.rows, std::vector { row(180, true, u"Timer 1"_s) });
        endEvent();
        QCOMPARE(text(f.stored()["current"]["name"]), u"Rudozu 2"_s);
        QCOMPARE(int(f.stored()["history"].size()), 4);
    }

    void newListsKeepTheFourMostRecent()
    {
        Fixture f;
        f.state->loadState();
        for (int i = 0; i < 6; ++i)
            f.state->createNewList();
        QCOMPARE(f.host.name, u"Rudozu 1"_s);
        QCOMPARE(f.state->historyNames(),
            (QStringList { u"Rudozu"_s, u"Rudozu 4"_s, u"Rudozu 3"_s, u"Rudozu 2"_s }));
    }

    // The list pushed out of a full history is told and kept aside; bringing
    // it back puts it at the oldest place, and the list that stood there
    // leaves instead, told in turn. With room nothing else leaves.
    void listThatLeftTheHistoryCanBeBroughtBack()
    {
        Fixture f;
        f.storeState(shareText(
            R"({"current":{"name":"Now","timers":[{"duration":10,"step":true,"name":"n"}]},)"
            R"("history":[{"name":"A","timers":[]},{"name":"B","timers":[]},)"
            R"({"name":"C","timers":[]},)"
            R"({"name":"Morning","timers":[{"duration":300,"step":false,"name":"Run"}]}]})"));
        f.state->loadState();
        QSignalSpy left(f.state.get(), &SavedState::listLeftHistory);
        QVERIFY(!f.state->bringBackLeftList());
        // Restoring swaps: nothing leaves a full history.
        f.state->restoreTimerList(f.state->history().at(1));
        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(left.count(), 0);
        QCOMPARE(f.host.name, u"Now"_s);
        QCOMPARE(f.state->historyNames(),
            (QStringList { u"B"_s, u"A"_s, u"C"_s, u"Morning"_s }));

        f.state->createNewList();
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.takeFirst().at(0).toString(), u"Morning"_s);
        QCOMPARE(f.state->historyNames(), (QStringList { u"Now"_s, u"B"_s, u"A"_s, u"C"_s }));
        endEvent();

        QVERIFY(f.state->bringBackLeftList());
        QCOMPARE(f.state->historyNames(), (QStringList { u"Now"_s, u"B"_s, u"A"_s, u"Morning"_s }));
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.takeFirst().at(0).toString(), u"C"_s);
        endEvent();
        QCOMPARE(text(f.stored()["history"][3]["name"]), u"Morning"_s);
        QCOMPARE(text(f.stored()["history"][3]["timers"][0]["name"]), u"Run"_s);
        QCOMPARE(f.stored()["history"][3]["timers"][0]["duration"].get<int>(), 300);

        // Room in the history: "C" comes back and nothing leaves.
        f.state->removeHistoryEntries(u"A"_s);
        QVERIFY(f.state->bringBackLeftList());
        QCOMPARE(f.state->historyNames(), (QStringList { u"Now"_s, u"B"_s, u"Morning"_s, u"C"_s }));
        QCOMPARE(left.count(), 0);
        QVERIFY(!f.state->leftList());
        QVERIFY(!f.state->bringBackLeftList());
    }

    // A name that has come back since (as the current list or in the history)
    // is not brought back a second time; nor is a list the offer has ended for.
    void leftListIsNotBroughtBackTwice()
    {
        Fixture f;
        f.storeState(shareText(
            R"({"current":{"name":"Now","timers":[]},"history":[{"name":"A","timers":[]},)"
            R"({"name":"B","timers":[]},{"name":"C","timers":[]},{"name":"D","timers":[]}]})"));
        f.state->loadState();
        f.state->createNewList();
        QCOMPARE(f.state->leftList()->name, u"D"_s);
        f.host.name = u"D"_s;
        QVERIFY(!f.state->bringBackLeftList());
        QCOMPARE(f.state->historyNames(), (QStringList { u"Now"_s, u"A"_s, u"B"_s, u"C"_s }));

        f.host.name = u"Rudozu"_s;
        f.state->forgetLeftList();
        QVERIFY(!f.state->bringBackLeftList());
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
        f.host.startedRow = 1;

        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.host.name, u"B"_s);
        QCOMPARE(f.host.rows, std::vector { row(30, false, u"b1"_s) });
        QCOMPARE(f.host.startedRow, -1);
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

        f.state->restoreTimerList(f.state->history().front());
        QCOMPARE(f.host.name, u"Empty"_s);
        QVERIFY(f.host.rows.empty());
        endEvent();
        QCOMPARE(written.count(), 0);
        QCOMPARE(text(f.stored()["current"]["name"]), u"A"_s);

        f.host.addTimer();
        endEvent();
        QCOMPARE(written.count(), 1);
        QCOMPARE(text(f.stored()["current"]["name"]), u"Empty"_s);
        QCOMPARE(text(f.stored()["history"][0]["name"]), u"A"_s);
    }

    void sixStoredEntriesStayUntilTheNextInsertion()
    {
        Fixture f;
        QString history;
        for (int i = 1; i <= 6; ++i)
            history += (i > 1 ? u","_s : QString()) + uR"({"name":"H%1","timers":[]})"_s.arg(i);
        f.storeState(
            shareText((uR"({"current":{"name":"A","timers":[]},"history":[)"_s + history + u"]}"_s)
                          .toUtf8()
                          .constData()));
        f.state->loadState();
        QCOMPARE(int(f.state->history().size()), 6);
        f.host.addTimer();
        endEvent();
        QCOMPARE(int(f.stored()["history"].size()), 6);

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

        f.prompts.confirmAnswers = { false };
        f.state->removeFromHistory(u"B"_s);
        QCOMPARE(f.prompts.asked,
            QStringList { u"confirm: Delete \"B\"? / Are you sure you want to delete this "
                          u"timer list?"_s });
        QCOMPARE(f.state->historyNames(), (QStringList { u"B"_s, u"C"_s }));
        endEvent();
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
        auto task = f.state->removeFromHistory(u"Rudozu"_s);
        QVERIFY(!task.isReady());
        f.state.reset();
        f.prompts.confirmAnswers = { true };
        f.prompts.answered();
        QCoreApplication::sendPostedEvents();
        QVERIFY(task.isReady());
    }
};

QTEST_GUILESS_MAIN(TestSavedState)
#include "tst_savedstate.moc"
