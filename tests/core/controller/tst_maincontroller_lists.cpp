#include "exportmodel.h"
#include "fakeprompts.h"
#include "fakeservices.h"
#include "incominglinks.h"
#include "linksource.h"
#include "listexchange.h"
#include "listflows.h"
#include "maincontroller.h"
#include "preferencesstore.h"
#include "recordingclipboard.h"
#include "savedstate.h"
#include "sharetext.h"
#include "timerchain.h"
#include "timerrow.h"
#include "timerrowmodel.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Delivers the posted events to all objects. The delayed save, the request for the tutorial and
// the import of a link given before the start all wait for this.
void endEvent()
{
    QCoreApplication::sendPostedEvents();
}

// Gives a string without its quotes and any other value as JSON text, so the number 33 becomes
// "33" and the name "Tea" stays Tea.
QString text(const Json &value)
{
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

// A share link of a list of `count` rows, each with its own duration and name.
QUrl longListLink(const QString &name, int count)
{
    // Row i lasts i + 1 seconds, pauses if i is even and is named by i + 1, so rows lost or
    // swapped on the way show up in a comparison. The last of 1000 has 1000 s, no pause and the
    // name "row 1000".
    Json timers = Json::array();
    for (int i = 0; i < count; ++i)
        timers.push_back({ { "duration", i + 1 }, { "step", i % 2 == 0 },
            { "name", "row " + std::to_string(i + 1) } });
    // A shared list calls its name "listName", while the stored document uses "name" for the same
    // thing.
    const Json payload = { { "listName", name.toStdString() }, { "timers", std::move(timers) } };
    return QUrl(ListExchange::shareLink(ShareText::encode(payload).value()));
}

} // namespace

// The saved list, the history and the exchange of lists on the real main
// screen's state with its real rows, in virtual time.
class TestMainControllerLists : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<FakeServices> services;
    std::unique_ptr<PreferencesStore> store;
    FakePrompts prompts;
    RecordingClipboard clipboard;
    // Belongs to the test and not to one run, so a link delivered between two runs waits for the
    // next start().
    std::unique_ptr<LinkSource> links;
    std::unique_ptr<MainController> state;
    // Works on the controller, the store and the links by reference and must therefore be
    // destroyed before them.
    std::unique_ptr<ListFlows> lists;

    // A new run of the program on the same preferences file.
    void start()
    {
        // The flows go first: they still write a waiting change, for which the controller and the
        // old store have to be there. Only then may the new store read the file.
        lists.reset();
        state.reset();
        store = std::make_unique<PreferencesStore>(dir.filePath(u"prefs.ini"_s));
        // The services stay the same over a restart, so virtual time goes on from where it was.
        state = std::make_unique<MainController>(services->chain());
        lists = std::make_unique<ListFlows>(*state, *store, prompts, clipboard, *links);
    }

    [[nodiscard]] Json stored() const
    {
        return ShareText::decode(store->getString(SavedState::stateKey).value_or(QString()))
            .value();
    }

    TimerRow *row(int index) const { return state->chain().rowAt(index); }

    // Imports a list as the import flow does after reading it.
    void import(const char *payload)
    {
        // For payloads whose name is not yet in use. With a name already taken the import would
        // stop at a question, and the task would not be ready here.
        auto task = lists->exchange.importTimerList(Json::parse(payload));
        endEvent();
        QVERIFY(task.isReady());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        // The directory is shared by all tests. Without its file, each one begins like the first
        // run of the program.
        QFile::remove(dir.filePath(u"prefs.ini"_s));
        services = std::make_unique<FakeServices>();
        links = std::make_unique<LinkSource>();
        // The prompts live as long as the test object, so answers and questions of the test before
        // have to be cleared.
        prompts.confirmAnswers.clear();
        prompts.asked.clear();
    }

    void cleanup()
    {
        // The flows may save as they go, so they are dropped while the controller and the store
        // still exist.
        lists.reset();
        state.reset();
        store.reset();
        links.reset();
        services.reset();
    }

    void firstRunThenRestart()
    {
        start();
        // Early enough, although start() is over: the tutorial is only asked for when the event
        // ends.
        QSignalSpy tutorial(state.get(), &MainController::tutorialRequested);
        QCOMPARE(state->listName(), u"Rudozu"_s);
        QCOMPARE(state->rowCount(), 1);
        QCOMPARE(row(0)->timerName(), u"Timer 1"_s);
        QCOMPARE(row(0)->initialDuration(), 180s);
        QVERIFY(row(0)->pauseAfter());
        QVERIFY(state->historyNames().isEmpty());
        endEvent();
        QCOMPARE(tutorial.count(), 1);
        // The first run saves its default list without a change by the user, here with an empty
        // history.
        QCOMPARE(stored().dump(),
            R"({"current":{"name":"Rudozu","timers":[{"duration":180,"step":true,)"
            R"("name":"Timer 1"}]},"history":[]})");

        // A row that runs when the program ends comes back idle at its set
        // duration.
        state->addTimer();
        row(1)->setInitialDuration(95s);
        row(1)->setPauseAfter(false);
        row(1)->startTimer();
        // 65 of the 95 s are left when the program ends. The set duration is saved and the time
        // left is not, so 95 comes back.
        services->scheduler.advance(30s);
        QVERIFY(row(1)->isRunning());
        start();
        QCOMPARE(state->rowCount(), 2);
        QCOMPARE(row(1)->initialDuration(), 95s);
        QVERIFY(!row(1)->pauseAfter());
        QVERIFY(!row(1)->isRunning());
        QCOMPARE(row(1)->remainingSeconds(), 95s);
        QCOMPARE(state->chain().currentIndex(), -1);
    }

    void everyChangeOfTheListIsSavedOnce()
    {
        start();
        // Lets the save of the first run pass, so that it is not counted below.
        endEvent();
        QSignalSpy written(&lists->savedState, &SavedState::stateWritten);
        // Ends the event and returns the number of writes since the last call. Clearing the spy
        // keeps the steps of the test apart.
        const auto writesAfterEvent = [&written] {
            endEvent();
            const auto count = written.count();
            written.clear();
            return count;
        };
        state->addTimer();
        QCOMPARE(writesAfterEvent(), 1);
        row(1)->setInitialDuration(75s);
        QCOMPARE(writesAfterEvent(), 1);
        row(1)->setPauseAfter(false);
        QCOMPARE(writesAfterEvent(), 1);
        row(1)->rename(u"Tea"_s);
        QCOMPARE(writesAfterEvent(), 1);
        // "Tea" moves to the top, which the stored text below shows. The removal of row 1 after
        // that therefore takes "Timer 1".
        state->moveRow(1, 0);
        QCOMPARE(writesAfterEvent(), 1);
        state->renameList(u"Morning"_s);
        QCOMPARE(writesAfterEvent(), 1);
        QCOMPARE(stored().dump(),
            R"({"current":{"name":"Morning","timers":[{"duration":75,"step":false,"name":"Tea"},)"
            R"({"duration":180,"step":true,"name":"Timer 1"}]},"history":[]})");
        state->removeRow(1);
        QCOMPARE(writesAfterEvent(), 1);

        // Running a timer changes nothing that is saved.
        row(0)->startTimer();
        services->scheduler.advance(5s);
        row(0)->stopTimer();
        state->resetAllTimers();
        QCOMPARE(writesAfterEvent(), 0);
        QCOMPARE(text(stored()["current"]["timers"]),
            uR"([{"duration":75,"step":false,"name":"Tea"}])"_s);
    }

    void leavingTheScreenSavesTheLastChangeAtOnce()
    {
        start();
        endEvent();
        row(0)->setInitialDuration(42s);
        lists.reset();
        QCOMPARE(stored()["current"]["timers"][0]["duration"].get<int>(), 42);
        // The flows have gone: nothing more is imported or saved.
        links->deliver(QUrl(ListExchange::shareLink(
            ShareText::encode(Json::parse(R"({"listName":"L","timers":[]})")).value())));
        endEvent();
        QCOMPARE(state->listName(), u"Rudozu"_s);
    }

    void exportTakesTheSetDurationNotTheTimeLeft()
    {
        start();
        row(0)->setInitialDuration(90s);
        row(0)->startTimer();
        services->scheduler.advance(80s);
        QCOMPARE(row(0)->remainingSeconds(), 10s);
        auto task = lists->exchange.handleExport();
        QVERIFY(prompts.exportDialog);
        QCOMPARE(text(ShareText::decode(prompts.exportDialog->shareText()).value()),
            uR"({"listName":"Rudozu","timers":[{"duration":90,"step":true,"name":"Timer 1"}]})"_s);
        prompts.exportDialog->close();
        endEvent();
        QVERIFY(task.isReady());
    }

    void importedListStartsFromItsFirstRow()
    {
        start();
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                state->addTimer();
            row(i)->setInitialDuration(10s);
            row(i)->setPauseAfter(false);
        }
        state->toggleChain();
        // Rows of 10 s follow each other without a pause: after 25 s the third has run for 5 s.
        services->scheduler.advance(25s);
        QCOMPARE(state->chain().currentIndex(), 2);
        QVERIFY(row(2)->isRunning());

        import(R"({"listName":"Two","timers":[{"duration":5,"step":true,"name":"a"},)"
               R"({"duration":6,"step":true,"name":"b"}]})");
        QCOMPARE(state->listName(), u"Two"_s);
        QCOMPARE(state->rowCount(), 2);
        // The old position 2 must not carry over, or the next press would not start the first of
        // the two new rows.
        QCOMPARE(state->chain().currentIndex(), -1);
        QVERIFY(!state->anyRunning());
        QCOMPARE(state->historyNames(), QStringList { u"Rudozu"_s });
        state->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(row(0)->timerName(), u"a"_s);
        endEvent();
        // The old list went into the history with the set 10 s of its third row, although only 5 s
        // were left.
        QCOMPARE(text(stored()["history"][0]["timers"][2]),
            uR"({"duration":10,"step":false,"name":"Timer 3"})"_s);
    }

    void unreadableEntryKeepsWhatItsRowHad()
    {
        start();
        // Has to be announced before the import, and the test fails if the warning does not come.
        // Entries are numbered from 1, so entry 2 is row(1).
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"^Timer entry 2 cannot be read: .*step"_s));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"^Timer entry 3 cannot be read: "_s));
        import(
            R"({"listName":"L","timers":[{"duration":5,"step":false,"name":"a"},)"
            R"({"duration":7,"step":null,"name":"b"},{"duration":1e3,"step":true,"name":"c"}]})");
        QCOMPARE(state->rowCount(), 3);
        QCOMPARE(row(0)->timerName(), u"a"_s);
        // The duration is read before the step, so the 7 s are in place when the null ends the
        // reading. Name and pause stay as the new row had them.
        QCOMPARE(row(1)->initialDuration(), 7s);
        QCOMPARE(row(1)->timerName(), u"Timer 2"_s);
        QVERIFY(row(1)->pauseAfter());
        // 1e3 is parsed as a floating-point number and turned down, although it equals 1000. It
        // comes first, so the row keeps all its defaults.
        QCOMPARE(row(2)->initialDuration(), 180s);
    }

    void aListAtTheLimitLoadsInLinearTime()
    {
        start();
        Json payload = { { "listName", "Many" }, { "timers", Json::array() } };
        for (std::size_t i = 0; i < CurrentList::maxListTimers; ++i)
            payload["timers"].push_back(
                { { "duration", i + 1 }, { "step", false }, { "name", "r" } });
        // Row by row refreshing made the load quadratic (about 17 s here):
        // the screen hears of the new list once, not per row (the old list
        // going counts once, the new one coming once).
        QSignalSpy counted(state.get(), &MainController::rowCountChanged);
        // Done within the call, without an endEvent(): the name is new, so no question holds the
        // import up.
        auto task = lists->exchange.importTimerList(std::move(payload));
        QVERIFY(task.isReady());
        QVERIFY2(counted.count() <= 2, qPrintable(QString::number(counted.count())));
        QCOMPARE(state->rowCount(), int(CurrentList::maxListTimers));
        // Durations count up from 1, so that of the last row equals the limit. This shows that the
        // list was taken to its end.
        QCOMPARE(row(state->rowCount() - 1)->initialDuration(),
            std::chrono::seconds(CurrentList::maxListTimers));
        QCOMPARE(state->chain().markerIndex(), 0);
    }

    // A long list that arrives by link reaches the screen as one new list:
    // the model is reset once, the rows ask for no save of their own while
    // they are set up, and the list is written once, after the event.
    void aLinkedListIsToldAndSavedOnce()
    {
        start();
        // The first run's own save is written here, before the spies are set up.
        endEvent();
        const TimerRowModel *model = state->chain().rows();
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&state->chain(), &TimerChain::changed);
        QSignalSpy rowSaves(&state->chain(), &TimerChain::saveRequested);
        QSignalSpy counted(state.get(), &MainController::rowCountChanged);
        QSignalSpy written(&lists->savedState, &SavedState::stateWritten);
        // The source has a listener by now, so the list is imported before deliver() returns.
        links->deliver(longListLink(u"Long"_s, 1000));
        QCOMPARE(state->rowCount(), 1000);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rowSaves.count(), 0);
        QCOMPARE(counted.count(), 1);
        // The new list is on the screen but not yet in the file, as the write waits for the end of
        // the event.
        QCOMPARE(written.count(), 0);
        endEvent();
        QCOMPARE(written.count(), 1);
        QCOMPARE(stored()["current"]["timers"].size(), 1000U);
        QCOMPARE(text(stored()["current"]["timers"][999]),
            uR"({"duration":1000,"step":false,"name":"row 1000"})"_s);
        // The durations 1 to 1000 add up to 500500 s, which is 8341 minutes and 40 seconds.
        QCOMPARE(state->summary()->totalText(), u"Total 8341:40"_s);
    }

    // The window closes between events; an import changes the list within
    // one event, or waits for an answer before it changes anything. Whenever
    // the close comes, the next start finds the list before the import or
    // the whole imported one, and every list of a batch that was imported.
    void closingAroundAnImportKeepsWholeLists_data()
    {
        // The links named in the first column all arrive in one event. The second column tells
        // whether it ends before the close, the others what the next start must find.
        QTest::addColumn<QStringList>("linked");
        QTest::addColumn<bool>("eventEnds");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("history");
        // The save is still waiting at the close, so it depends on the flows writing it as they
        // go.
        QTest::newRow("closed in the event of the import")
            << QStringList { u"Long"_s } << false << u"Long"_s << 1000
            << QStringList { u"Rudozu"_s };
        // The linked list has the name of the present one, so the import asks first and has
        // changed nothing by the time of the close.
        QTest::newRow("closed while the import asks before replacing")
            << QStringList { u"Rudozu"_s } << true << u"Rudozu"_s << 1 << QStringList {};
        // Each import pushes the list before it to the front of the history, so the newest comes
        // first: B, A, Rudozu.
        QTest::newRow("a batch, closed after its event") << QStringList { u"A"_s, u"B"_s,
            u"C"_s } << true << u"C"_s << 1000 << QStringList { u"B"_s, u"A"_s, u"Rudozu"_s };
        // "A" is imported and sends "Rudozu" to the history, where the second link finds its name
        // taken and asks. "C" waits behind that question and goes with it.
        QTest::newRow("a batch waiting behind a question") << QStringList { u"A"_s, u"Rudozu"_s,
            u"C"_s } << true << u"A"_s << 1000 << QStringList { u"Rudozu"_s };
    }
    void closingAroundAnImportKeepsWholeLists()
    {
        QFETCH(QStringList, linked);
        QFETCH(bool, eventEnds);
        QFETCH(QString, current);
        QFETCH(int, rows);
        QFETCH(QStringList, history);
        start();
        endEvent();
        for (const QString &name : std::as_const(linked))
            links->deliver(longListLink(name, 1000));
        if (eventEnds)
            endEvent();
        // The close: the application's root takes the flows down first.
        lists.reset();

        start();
        QCOMPARE(state->listName(), current);
        QCOMPARE(state->rowCount(), rows);
        QCOMPARE(state->historyNames(), history);
        // The right names are not enough: the first list has to keep its one row and each linked
        // list all of its 1000.
        for (const TimerList &kept : lists->savedState.history())
            QCOMPARE(kept.timers.size(), kept.name == u"Rudozu"_s ? 1U : 1000U);
        // A question left open by the flows that went ends with them.
        if (!prompts.asked.isEmpty()) {
            prompts.confirmAnswers = { true };
            prompts.answered();
            endEvent();
            QCOMPARE(state->listName(), current);
        }
    }

    void historyOperationsOfTheScreen()
    {
        start();
        state->createNewList();
        state->createNewList();
        // The plain name is taken, so the new lists are numbered. Each one sends the list before
        // it to the front of the history.
        QCOMPARE(state->listName(), u"Rudozu 2"_s);
        QCOMPARE(state->historyNames(), (QStringList { u"Rudozu 1"_s, u"Rudozu"_s }));

        // Entry 1 is "Rudozu". It leaves the history for the screen, and "Rudozu 2" takes its
        // place there as the newest entry.
        state->restoreTimerList(1);
        QCOMPARE(state->listName(), u"Rudozu"_s);
        QCOMPARE(state->historyNames(), (QStringList { u"Rudozu 2"_s, u"Rudozu 1"_s }));
        state->restoreTimerList(2); // no such entry
        QCOMPARE(state->listName(), u"Rudozu"_s);

        // The answer is laid out beforehand, so the question is settled within the call and the
        // entry is gone at once.
        prompts.confirmAnswers = { true };
        state->removeFromHistory(0);
        QCOMPARE(state->historyNames(), QStringList { u"Rudozu 1"_s });
        endEvent();
        QCOMPARE(text(stored()["history"]),
            uR"([{"name":"Rudozu 1","timers":[{"duration":180,)"
            uR"("step":true,"name":"Timer 1"}]}])"_s);
    }

    // An import into a full history: "loaded", then the list that left the
    // history, whose message is the one that stays. Its undo takes the
    // import back: the imported list goes, the list before it and the whole
    // history are back, on disk too. Once the lists have changed the undo
    // says so and changes nothing. Every replacement of the list is
    // announced, so that kept rows of the old one are dropped.
    void importIntoAFullHistoryIsUndone()
    {
        start();
        state->renameList(u"Morning"_s);
        QSignalSpy replaced(state.get(), &MainController::listReplaced);
        for (int i = 0; i < 4; ++i)
            state->createNewList();
        QCOMPARE(replaced.count(), 4);
        row(0)->setInitialDuration(42s);
        endEvent();
        const Json before = stored();
        QStringList said;
        connect(state.get(), &MainController::message, this,
            [&said](const QString &text) { said.append(u"message: "_s + text); });
        connect(state.get(), &MainController::listLeftHistory, this,
            [&said](const QString &text) { said.append(u"left: "_s + text); });

        import(R"({"listName":"Gym","timers":[{"duration":5,"step":true,"name":"a"}]})");
        QCOMPARE(replaced.count(), 5);
        QCOMPARE(said,
            (QStringList { u"message: Timer list loaded"_s,
                u"left: \u201cMorning\u201d left the history"_s }));
        QVERIFY(state->listUndoOffered());
        QVERIFY(state->undoListReplacement());
        QCOMPARE(replaced.count(), 6);
        QCOMPARE(state->listName(), u"Rudozu 3"_s);
        QCOMPARE(row(0)->initialDuration(), 42s);
        QCOMPARE(state->historyNames(),
            (QStringList { u"Rudozu 2"_s, u"Rudozu 1"_s, u"Rudozu"_s, u"Morning"_s }));
        endEvent();
        QVERIFY(stored() == before);
        QVERIFY(!state->hasListUndo());

        // Again, then a change: nothing is taken back, and the user is told.
        import(R"({"listName":"Gym","timers":[{"duration":5,"step":true,"name":"a"}]})");
        row(0)->rename(u"Swim"_s);
        QVERIFY(!state->listUndoOffered());
        said.clear();
        QVERIFY(!state->undoListReplacement());
        QCOMPARE(said, QStringList { u"message: Cannot undo: the lists have changed since"_s });
        QCOMPARE(state->listName(), u"Gym"_s);
        QCOMPARE(row(0)->timerName(), u"Swim"_s);
    }

    void startUpLinkComesAfterTheSavedList()
    {
        start();
        row(0)->setInitialDuration(33s);
        // Writes the 33 s, which are still waiting because the event has not ended.
        lists.reset();
        state.reset();

        // Given on the command line: the source keeps it until someone listens.
        links->deliver(QUrl(ListExchange::shareLink(ShareText::encode(
            Json::parse(
                R"({"listName":"From a link","timers":[{"duration":5,"step":true,"name":"x"}]})"))
                                                        .value())));
        start();
        // The flows listen again, but the link is only taken up at the end of the event. The saved
        // list is loaded by then and goes to the history instead of being lost.
        QCOMPARE(state->listName(), u"Rudozu"_s);
        endEvent();
        QCOMPARE(state->listName(), u"From a link"_s);
        QCOMPARE(state->historyNames(), QStringList { u"Rudozu"_s });
        QCOMPARE(text(stored()["history"][0]["timers"][0]["duration"]), u"33"_s);
        QCOMPARE(text(stored()["current"]["name"]), u"From a link"_s);
    }

    // What arrives from outside and cannot be imported is refused before
    // anything changes (the rows, the history and the stored document stay
    // as they were, and the program is not kept busy), logged, and told in
    // the window with the import's own message.
    void refusedArrivalsAreTold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("message");
        const QString link = u"Cannot read a timer list from the link"_s;
        QTest::newRow("too many timers")
            << u"too many"_s << u"Data is corrupted$"_s << u"Data is corrupted"_s;
        QTest::newRow("no list name")
            << u"no name"_s << uR"(The list's "listName" must be a text, but it is missing$)"_s
            << uR"(The list's "listName" must be a text, but it is missing)"_s;
        QTest::newRow("bad escape") << u"%ZZ"_s << u"the link is malformed: .+"_s << link;
        QTest::newRow("empty data") << u"empty data"_s << u".+"_s << link;
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << u"fifo"_s << u"Cannot open file$"_s << u"Cannot open file"_s;
#endif
        QTest::newRow("a name that is not UTF-8")
            << u"not UTF-8"_s << u"Cannot open file: its name is not UTF-8: .+"_s
            << u"Cannot open file"_s;
    }

    void refusedArrivalsAreTold()
    {
        QFETCH(QString, kind);
        QFETCH(QString, logged);
        QFETCH(QString, message);
        start();
        endEvent();
        const std::optional<QString> before = store->getString(SavedState::stateKey);
        QSignalSpy messages(state.get(), &MainController::message);
        QUrl url;
        if (kind == u"too many" || kind == u"no name") {
            Json payload = { { "listName", "Too many" }, { "timers", Json::array() } };
            if (kind == u"no name")
                payload.erase("listName");
            else
                for (std::size_t i = 0; i <= CurrentList::maxListTimers; ++i)
                    payload["timers"].push_back(
                        { { "duration", 1 }, { "step", true }, { "name", "" } });
            url = QUrl(ListExchange::shareLink(ShareText::encode(payload).value()));
        } else if (kind == u"%ZZ") {
            url = QUrl(u"https://rudozu.example/rudozu?data=%ZZ"_s, QUrl::StrictMode);
        } else if (kind == u"empty data") {
            url = QUrl(u"https://rudozu.example/rudozu?data="_s);
        } else if (kind == u"fifo") {
            const QString path = dir.filePath(u"pipe.txt"_s);
            QFile::remove(path);
#ifdef Q_OS_UNIX
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#endif
            url = QUrl::fromLocalFile(path);
        } else {
            url = QUrl(u"file://"_s + dir.path() + u"/caf%E9.txt"_s, QUrl::StrictMode);
        }
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"^\\[Rudozu\\] Deep link error: "_s + logged));
        links->deliver(url);
        endEvent();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.front().front().toString(), message);
        QCOMPARE(state->listName(), u"Rudozu"_s);
        QCOMPARE(state->rowCount(), 1);
        QVERIFY(state->historyNames().isEmpty());
        QCOMPARE(store->getString(SavedState::stateKey), before);
    }

    void shareTextHandedOverImportsAList()
    {
        start();
        QSignalSpy messages(state.get(), &MainController::message);
        // A bare share text is accepted as well, without the link around it.
        lists->incomingLinks.handleDeepLink(
            ShareText::encode(Json::parse(R"({"listName":"Rudozu","timers":[]})")).value());
        // The same name: the import asks first.
        QCOMPARE(prompts.asked.size(), 1);
        // The question is already open, so the answer is set now, and answered() lets the waiting
        // import go on.
        prompts.confirmAnswers = { true };
        prompts.answered();
        endEvent();
        // A list without rows is valid. It must not be given the default row of a first run.
        QCOMPARE(state->rowCount(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.front().front().toString(), u"Timer list loaded"_s);
    }
};

// A QCoreApplication is enough: the tests need posted events but no window.
QTEST_GUILESS_MAIN(TestMainControllerLists)
#include "tst_maincontroller_lists.moc"
