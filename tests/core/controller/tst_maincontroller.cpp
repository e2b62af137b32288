#include "timerrow.h"
#include "fakeservices.h"
#include "maincontroller.h"
#include "timerrowmodel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

class TestMainController : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<MainController> state;

    // A chain of `count` rows of `seconds` each; `step` for every row.
    void makeChain(int count, int seconds = 60, bool step = true)
    {
        for (int i = 0; i < count; ++i) {
            TimerRow *row = state->appendRow();
            row->setInitialDuration(std::chrono::seconds(seconds));
            row->setStep(step);
        }
    }
    TimerRow *row(int index) const { return state->rowAt(index); }
    void advance(microseconds duration) { services->scheduler.advance(duration); }

private Q_SLOTS:
    void init()
    {
        services = std::make_unique<FakeServices>();
        state = std::make_unique<MainController>(services->chain());
    }
    void cleanup()
    {
        state.reset();
        services.reset();
    }

    void startsFreshWithTheScreenFreeToLock()
    {
        QCOMPARE(state->listName(), u"Rudozu"_s);
        QCOMPARE(state->windowTitle(), QString());
        QCOMPARE(state->rowCount(), 0);
        QCOMPARE(state->currentIndex(), -1);
        QCOMPARE(state->nextIndex(), 0);
        QCOMPARE(state->markerIndex(), -1);
        QVERIFY(!services->wakeLock.enabled);
        QVERIFY(!services->wakeLock.calls.contains(true));
        // Coming to the front with nothing running leaves it off.
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(!services->wakeLock.enabled);
    }

    void steppedRowsWaitForTheUser()
    {
        makeChain(3);
        QSignalSpy scroll(state.get(), &MainController::scrollToIndexRequested);
        state->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(state->runningFlags(), (QList<bool> { true, false, false }));
        QVERIFY(state->anyRunning());
        QVERIFY(services->wakeLock.enabled);
        QCOMPARE(scroll.takeFirst().at(0).toInt(), 0);

        advance(60s);
        QCOMPARE(services->sound.plays, 1);
        QVERIFY(!row(1)->isRunning());
        QVERIFY(row(1)->isBlinking());
        QVERIFY(state->isWaitingForStart());
        QVERIFY(!state->anyRunning());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(state->currentIndex(), 0);
        QCOMPARE(state->nextIndex(), 1);
        QCOMPARE(state->markerIndex(), 1);
        QCOMPARE(scroll.takeFirst().at(0).toInt(), 1);

        // Nothing starts by itself.
        advance(10min);
        QVERIFY(!row(1)->isRunning());

        state->toggleChain();
        QVERIFY(row(1)->isRunning());
        QVERIFY(!row(1)->isBlinking());
        QVERIFY(!state->isWaitingForStart());
        QVERIFY(services->wakeLock.enabled);
    }

    void blinkingRowStartedByItsOwnButton()
    {
        makeChain(3);
        state->toggleChain();
        advance(60s);
        row(1)->startTimer();
        QVERIFY(!row(1)->isBlinking());
        QCOMPARE(state->currentIndex(), 1);
        QVERIFY(!state->isWaitingForStart());
        QVERIFY(services->wakeLock.enabled);
    }

    void resettingTheFinishedRowKeepsTheArmedOne()
    {
        makeChain(3);
        state->toggleChain();
        advance(60s);
        row(0)->resetTimer();
        state->toggleChain();
        QVERIFY(row(1)->isRunning());
        QVERIFY(!row(0)->isRunning());
    }

    void unsteppedRowsRunBackToBack()
    {
        makeChain(3, 60, false);
        QSignalSpy completions(row(2), &TimerRow::completed);
        const WallTime pressed = services->clock.now();
        state->toggleChain();
        // Each row completes at its own deadline.
        advance(60s - 1us);
        QVERIFY(row(0)->isRunning());
        advance(1us);
        QVERIFY(row(1)->isRunning());
        QCOMPARE(row(1)->remainingSeconds(), 60s);
        QVERIFY(services->wakeLock.enabled);
        advance(60s);
        QVERIFY(row(2)->isRunning());
        advance(60s - 1us);
        QCOMPARE(completions.count(), 0);
        advance(1us);
        QCOMPARE(completions.count(), 1);
        QCOMPARE(services->clock.now() - pressed, microseconds(180s));
        QCOMPARE(services->sound.plays, 3);
        QVERIFY(!state->anyRunning());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(state->currentIndex(), 2);
        QCOMPARE(state->markerIndex(), 0);

        // The next press resets every row and starts the first.
        state->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(row(1)->remainingSeconds(), 60s);
        QCOMPARE(row(2)->remainingSeconds(), 60s);
        QCOMPARE(state->currentIndex(), 0);
    }

    // Rows without a step follow one another at their deadlines, however
    // late the event loop delivers the wake-ups and however long the alert
    // player takes to prepare or start: the chain ends at the sum of the
    // durations after the press.
    void chainRunsFromDeadlineToDeadline_data()
    {
        QTest::addColumn<int>("latenessMs");
        QTest::addColumn<int>("soundCostMs");

        QTest::newRow("on time") << 0 << 0;
        QTest::newRow("late event loop") << 30 << 0;
        QTest::newRow("slow sound") << 0 << 500;
        QTest::newRow("both") << 30 << 500;
        QTest::newRow("very late event loop") << 900 << 0;
    }
    void chainRunsFromDeadlineToDeadline()
    {
        QFETCH(int, latenessMs);
        QFETCH(int, soundCostMs);
        services->scheduler.setLateness(milliseconds(latenessMs));
        services->sound.busy = [this, soundCostMs] {
            services->clock.set(services->clock.now() + milliseconds(soundCostMs));
        };
        makeChain(3, 2, false);
        const MonotonicTime pressed = services->clock.monotonicNow();
        state->toggleChain();
        advance(10s);
        QCOMPARE(services->sound.plays, 3);
        QVERIFY(!state->anyRunning());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row(i)->lastDeadline(), std::optional(pressed + seconds(2 * (i + 1))));
    }

    // A press starts from the moment of the press, also after a step.
    void stepAndPauseStartFromThePress()
    {
        makeChain(2, 2, true);
        state->toggleChain();
        advance(2s);
        QVERIFY(row(1)->isBlinking());
        advance(1'300ms);
        state->toggleChain();
        QCOMPARE(row(1)->remainingTime(), microseconds(2s));
        advance(700ms);
        state->toggleChain();
        advance(5s);
        state->toggleChain();
        QCOMPARE(row(1)->remainingTime(), microseconds(1'300ms));
    }

    void pauseAndResumeLoseNoTime()
    {
        makeChain(2, 180);
        state->toggleChain();
        advance(46'600ms);
        QCOMPARE(row(0)->remainingText(), u"02:14"_s);
        state->toggleChain();
        QVERIFY(!row(0)->isRunning());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(row(0)->remainingTime(), microseconds(133'400ms));
        QCOMPARE(state->markerIndex(), 0);

        advance(5min);
        state->toggleChain();
        QVERIFY(row(0)->isRunning());
        QSignalSpy completed(row(0), &TimerRow::completed);
        advance(133'400ms - 1us);
        QCOMPARE(completed.count(), 0);
        advance(1us);
        QCOMPARE(completed.count(), 1);
    }

    void startingALaterRowMovesTheChainOn()
    {
        makeChain(5, 60, false);
        state->toggleChain();
        advance(10s);
        row(2)->startTimer();
        QVERIFY(!row(0)->isRunning());
        QCOMPARE(row(0)->remainingSeconds(), 50s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false, true, false, false }));
        QCOMPARE(state->currentIndex(), 2);
        advance(60s);
        QVERIFY(row(3)->isRunning());
        QVERIFY(!row(1)->isRunning());
    }

    void fabPressDecisions_data()
    {
        // What happened before in a chain of four stepped rows, as presses of
        // the start button, starts of row N by its own button ("startN"),
        // completions ("finish") and removals of row N ("removeN", counted
        // as the rows stand then); the row the marker shows before one more
        // press, and which row that press leaves running (-1: none).
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("running");

        QTest::newRow("fresh: starts the first") << QStringList {} << 0 << 0;
        QTest::newRow("running: stops it") << QStringList { u"press"_s } << 0 << -1;
        QTest::newRow("paused: resumes it") << QStringList { u"press"_s, u"press"_s } << 0 << 0;
        QTest::newRow("waiting at a step: starts the armed row")
            << QStringList { u"press"_s, u"finish"_s } << 1 << 1;
        QTest::newRow("paused after a row's own start: resumes that row")
            << QStringList { u"press"_s, u"start3"_s, u"press"_s } << 2 << 2;
        QTest::newRow("last finished: starts over")
            << QStringList { u"start4"_s, u"finish"_s } << 0 << 0;
        QTest::newRow("waiting, a row above the finished one removed: starts the armed row")
            << QStringList { u"start2"_s, u"finish"_s, u"remove1"_s } << 1 << 1;
        QTest::newRow("waiting, the finished row removed: starts the armed row")
            << QStringList { u"press"_s, u"finish"_s, u"remove1"_s } << 0 << 0;
        QTest::newRow("waiting, a row below the armed one removed: starts the armed row")
            << QStringList { u"press"_s, u"finish"_s, u"remove3"_s } << 1 << 1;
        QTest::newRow("waiting, the armed row removed: starts the row after the finished one")
            << QStringList { u"press"_s, u"finish"_s, u"remove2"_s } << 1 << 1;
    }
    void fabPressDecisions()
    {
        QFETCH(QStringList, before);
        QFETCH(int, marker);
        QFETCH(int, running);
        makeChain(4);
        for (const QString &event : before) {
            if (event == u"press")
                state->toggleChain();
            else if (event.startsWith(u"start"))
                row(event.mid(5).toInt() - 1)->startTimer();
            else if (event == u"finish")
                advance(60s);
            else if (event.startsWith(u"remove"))
                state->removeRow(event.mid(6).toInt() - 1);
        }
        QCOMPARE(state->markerIndex(), marker);
        // A blinking row that survives keeps blinking, and the chain its wait.
        for (int i = 0; i < state->rowCount(); ++i)
            QCOMPARE(row(i)->isBlinking(), state->isWaitingForStart() && i == state->nextIndex());
        state->toggleChain();
        QList<bool> expected(state->rowCount(), false);
        if (running >= 0)
            expected[running] = true;
        QCOMPARE(state->runningFlags(), expected);
        if (running >= 0)
            QCOMPARE(state->markerIndex(), running);
    }

    void resetAllStopsEverythingWithoutSaving()
    {
        makeChain(3);
        QSignalSpy saves(state.get(), &MainController::saveRequested);
        QSignalSpy scroll(state.get(), &MainController::scrollToIndexRequested);
        state->toggleChain();
        advance(60s);
        row(1)->startTimer();
        advance(5s);
        state->resetAllTimers();
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false, false }));
        QCOMPARE(state->currentIndex(), -1);
        QCOMPARE(state->nextIndex(), 0);
        QVERIFY(!state->isWaitingForStart());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(row(1)->remainingSeconds(), 60s);
        QCOMPARE(scroll.last().at(0).toInt(), 0);
        QCOMPARE(saves.count(), 0);
        advance(1h);
        QCOMPARE(services->sound.plays, 1);
    }

    void addTimerCopiesTheLastDuration()
    {
        QSignalSpy saves(state.get(), &MainController::saveRequested);
        QSignalSpy scroll(state.get(), &MainController::scrollToIndexRequested);
        state->addTimer();
        QCOMPARE(row(0)->initialDuration(), 180s);
        row(0)->setInitialDuration(150s);
        saves.clear();
        state->addTimer();
        QCOMPARE(state->rowCount(), 2);
        QCOMPARE(row(1)->initialDuration(), 150s);
        QCOMPARE(row(1)->remainingSeconds(), 150s);
        QCOMPARE(row(1)->timerName(), u"Timer 2"_s);
        QVERIFY(row(1)->step());
        QCOMPARE(saves.count(), 1);
        QCOMPARE(scroll.last().at(0).toInt(), 1);

        // Named after its position, whatever the other rows are called.
        state->addTimer();
        state->removeRow(0);
        state->addTimer();
        QCOMPARE(row(2)->timerName(), u"Timer 3"_s);
    }

    void canAddUpToTwentyFiveRows()
    {
        QSignalSpy changed(state.get(), &MainController::rowCountChanged);
        makeChain(24);
        QVERIFY(state->canAddTimer());
        state->addTimer();
        QVERIFY(!state->canAddTimer());
        state->removeRow(3);
        QVERIFY(state->canAddTimer());
        QCOMPARE(changed.count(), 26);
    }

    void removeAndMoveSave()
    {
        makeChain(3);
        QSignalSpy saves(state.get(), &MainController::saveRequested);
        state->moveRow(0, 2);
        QCOMPARE(saves.count(), 1);
        state->removeRow(1);
        QCOMPARE(saves.count(), 2);
        row(0)->rename(u"Tea"_s);
        QCOMPARE(saves.count(), 3);
        row(0)->setStep(false);
        row(0)->setInitialDuration(10s);
        QCOMPARE(saves.count(), 5);
        state->toggleChain();
        advance(10s);
        state->toggleChain();
        state->resetAllTimers();
        QCOMPARE(saves.count(), 5);
    }

    void renamingTheListSavesIt()
    {
        QSignalSpy saves(state.get(), &MainController::saveRequested);
        QSignalSpy names(state.get(), &MainController::listNameChanged);
        state->renameList(u"Morning"_s);
        QCOMPARE(state->listName(), u"Morning"_s);
        QCOMPARE(names.count(), 1);
        QCOMPARE(saves.count(), 1);
        // The dialog accepts the present name unchanged: saved all the same.
        state->renameList(u"Morning"_s);
        QCOMPARE(names.count(), 1);
        QCOMPARE(saves.count(), 2);
        state->renameList(QString());
        QCOMPARE(state->listName(), u"Morning"_s);
        QCOMPARE(saves.count(), 2);
    }

    void reorderCountsTheTargetBeforeTheMove_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");

        QTest::newRow("first just below the second") << 0 << 2 << QList<int> { 1, 0, 2 };
        QTest::newRow("first to the bottom") << 0 << 3 << QList<int> { 1, 2, 0 };
        QTest::newRow("last to the top") << 2 << 0 << QList<int> { 2, 0, 1 };
        QTest::newRow("just above its upper neighbour") << 2 << 1 << QList<int> { 0, 2, 1 };
        QTest::newRow("onto its own place") << 1 << 2 << QList<int> { 0, 1, 2 };
        QTest::newRow("out of range") << 5 << 0 << QList<int> { 0, 1, 2 };
    }
    void reorderCountsTheTargetBeforeTheMove()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        makeChain(3);
        const QList<int> keys = state->timerKeys();
        state->moveRow(from, to);
        QList<int> expected;
        for (int i : order)
            expected.append(keys.at(i));
        QCOMPARE(state->timerKeys(), expected);
    }

    void movedRunningRowKeepsRunning()
    {
        makeChain(3, 60, false);
        row(1)->startTimer();
        advance(20s);
        TimerRow *running = row(1);
        state->moveRow(1, 0);
        QCOMPARE(row(0), running);
        QVERIFY(running->isRunning());
        QCOMPARE(state->runningFlags(), (QList<bool> { true, false, false }));
        QCOMPARE(state->currentIndex(), 0);
        QCOMPARE(state->markerIndex(), 0);
        // The press acts on the moved row, not on what stands at its old place.
        state->toggleChain();
        QVERIFY(!running->isRunning());
        QCOMPARE(running->remainingSeconds(), 40s);
        state->toggleChain();
        QVERIFY(running->isRunning());
        // Completion goes on with the row now below it.
        advance(40s);
        QVERIFY(row(1)->isRunning());
    }

    void positionsFollowTheirRowsThroughRemovals()
    {
        makeChain(4);
        row(2)->startTimer();
        advance(5s);
        state->toggleChain(); // pause row 2
        TimerRow *paused = row(2);
        state->removeRow(0);
        QCOMPARE(state->currentIndex(), 1);
        QCOMPARE(state->markerIndex(), 1);
        state->toggleChain();
        QVERIFY(paused->isRunning());
        QCOMPARE(paused->remainingSeconds(), 55s);
    }

    void armedRowFollowsThroughAMove()
    {
        makeChain(4);
        state->toggleChain();
        advance(60s);
        TimerRow *armed = row(1);
        QVERIFY(armed->isBlinking());
        state->moveRow(1, 4);
        QCOMPARE(state->nextIndex(), 3);
        state->toggleChain();
        QVERIFY(armed->isRunning());
    }

    void removingTheCurrentRowForgetsIt()
    {
        makeChain(3);
        state->toggleChain();
        advance(10s);
        state->toggleChain();
        state->removeRow(0);
        QCOMPARE(state->currentIndex(), -1);
        QCOMPARE(state->nextIndex(), 0);
        QCOMPARE(state->markerIndex(), 0);
        state->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(row(0)->remainingSeconds(), 60s);
    }

    void removingTheArmedRowEndsTheWait()
    {
        makeChain(3);
        state->toggleChain();
        advance(60s);
        QVERIFY(state->isWaitingForStart());
        state->removeRow(1);
        QVERIFY(!state->isWaitingForStart());
        QCOMPARE(state->nextIndex(), 0);
        // The finished row is still current: the press starts the row after it.
        state->toggleChain();
        QCOMPARE(state->runningFlags(), (QList<bool> { false, true }));
    }

    void markerShowsWhatThePressStarts()
    {
        makeChain(3, 60, false);
        QCOMPARE(state->markerIndex(), 0);
        QSignalSpy marker(state.get(), &MainController::markerIndexChanged);
        row(1)->startTimer();
        QCOMPARE(state->markerIndex(), 1);
        state->toggleChain();
        QCOMPARE(state->markerIndex(), 1);
        row(1)->resetTimer();
        QCOMPARE(state->markerIndex(), 1);
        row(1)->startTimer();
        advance(60s);
        // Row 2 now runs.
        QCOMPARE(state->markerIndex(), 2);
        state->toggleChain();
        row(2)->setInitialDuration(0s);
        QCOMPARE(state->markerIndex(), 0);
        QVERIFY(marker.count() >= 3);
    }

    void windowTitleShowsTheRunningRow()
    {
        makeChain(2);
        row(0)->rename(u"Tea"_s);
        QSignalSpy title(state.get(), &MainController::windowTitleChanged);
        state->toggleChain();
        QCOMPARE(state->windowTitle(), u"01:00 Tea"_s);
        advance(1s);
        QCOMPARE(state->windowTitle(), u"00:59 Tea"_s);
        row(0)->rename(u"Coffee"_s);
        QCOMPARE(state->windowTitle(), u"00:59 Coffee"_s);
        state->toggleChain();
        QCOMPARE(state->windowTitle(), QString());
        state->setListName(u"Morning"_s);
        QCOMPARE(state->windowTitle(), QString());
        QCOMPARE(title.count(), 4);
    }

    // Each title is one round trip to the window system: a row that hands
    // over to the next changes it once, with no "00:00" in between.
    void titleChangesOncePerShownSecond()
    {
        makeChain(2, 2, false);
        row(0)->rename(u"Tea"_s);
        row(1)->rename(u"Coffee"_s);
        QStringList titles;
        connect(state.get(), &MainController::windowTitleChanged, this,
            [&] { titles.append(state->windowTitle()); });
        state->toggleChain();
        advance(5s);
        QCOMPARE(titles,
            (QStringList {
                u"00:02 Tea"_s, u"00:01 Tea"_s, u"00:02 Coffee"_s, u"00:01 Coffee"_s, QString() }));
    }

    void notificationWhileInTheBackground()
    {
        makeChain(2, 180);
        row(0)->rename(u"Tea"_s);
        state->toggleChain();
        advance(54'300ms);
        state->setApplicationState(Qt::ApplicationInactive);
        QVERIFY(!services->wakeLock.enabled);
        using Scheduled = RecordingNotificationService::Scheduled;
        QCOMPARE(services->notifications.pending,
            (QList<Scheduled> { { 0, u"Timer Complete"_s, u"Tea"_s, 125'700ms,
                { { u"default"_s, u"Open"_s }, { u"start-next"_s, u"Start next"_s } } } }));
        // Paused or hidden as well: still in the background, nothing
        // cancelled or scheduled again.
        state->setApplicationState(Qt::ApplicationSuspended);
        state->setApplicationState(Qt::ApplicationHidden);
        QCOMPARE(services->notifications.pending.size(), 1);
        QCOMPARE(services->notifications.scheduled.size(), 1);
        QCOMPARE(services->notifications.cancelAllCount, 1);

        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(services->notifications.pending.isEmpty());
        QVERIFY(services->wakeLock.enabled);
    }

    void noNotificationWithoutARunningRow_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("paused") << u"paused"_s;
        QTest::newRow("blinking") << u"blinking"_s;
        QTest::newRow("finished") << u"finished"_s;
    }
    void noNotificationWithoutARunningRow()
    {
        QFETCH(QString, situation);
        makeChain(2);
        state->toggleChain();
        if (situation == u"paused") {
            advance(5s);
            state->toggleChain();
        } else if (situation == u"blinking") {
            advance(60s);
            QVERIFY(row(1)->isBlinking());
        } else {
            row(1)->startTimer();
            advance(60s);
        }
        state->setApplicationState(Qt::ApplicationInactive);
        QCOMPARE(services->notifications.cancelAllCount, 1);
        QVERIFY(services->notifications.scheduled.isEmpty());
    }

    void chainInTheBackgroundNotifiesTheNextRow()
    {
        makeChain(2, 60, false);
        state->toggleChain();
        state->setApplicationState(Qt::ApplicationInactive);
        advance(60s);
        QVERIFY(row(1)->isRunning());
        QCOMPARE(services->notifications.scheduled.size(), 2);
        QCOMPARE(services->notifications.scheduled.at(1).id, 1);
        QCOMPARE(services->notifications.scheduled.at(1).delay, 60s);
        // Starting in the background follows the usual rule again.
        QVERIFY(services->wakeLock.enabled);
    }

    void wakeLockFollowsTheRule()
    {
        makeChain(2, 60);
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(!services->wakeLock.enabled);
        state->toggleChain();
        QVERIFY(services->wakeLock.enabled);
        state->setApplicationState(Qt::ApplicationHidden);
        QVERIFY(!services->wakeLock.enabled);
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(services->wakeLock.enabled);
        advance(60s); // waits at the step
        QVERIFY(!services->wakeLock.enabled);
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(!services->wakeLock.enabled);
        state->toggleChain();
        QVERIFY(services->wakeLock.enabled);
        state->resetAllTimers();
        QVERIFY(!services->wakeLock.enabled);
    }

    void zeroDurationsRunThroughWithoutRecursion()
    {
        makeChain(25, 0, false);
        state->toggleChain();
        services->scheduler.runDue();
        // They all end at the same moment: one alert, not a burst.
        QCOMPARE(services->sound.plays, 1);
        QVERIFY(!state->anyRunning());
        QCOMPARE(state->currentIndex(), 24);
    }

    void goingAwaySwitchesTheWakeLockOff()
    {
        makeChain(1);
        state->toggleChain();
        QVERIFY(services->wakeLock.enabled);
        state.reset();
        QVERIFY(!services->wakeLock.enabled);
        services->scheduler.advance(2min);
        QCOMPARE(services->sound.plays, 0);
    }

    void screensReachTheStateFromQml()
    {
        makeChain(2, 60, false);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Rudozu
            QtObject {
                required property MainController mainController
                readonly property var first: mainController.rowAt(0)
                readonly property string shown: first.remainingText + " " + first.timerName
                readonly property bool running: mainController.anyRunning
                function press() { mainController.toggleChain() }
                function leave() { mainController.setApplicationState(Qt.ApplicationInactive) }
            }
        )",
            QUrl());
        std::unique_ptr<QObject> view(component.createWithInitialProperties(
            { { u"mainController"_s, QVariant::fromValue(state.get()) } }));
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(view->property("shown").toString(), u"01:00 Timer 1"_s);
        QMetaObject::invokeMethod(view.get(), "press");
        QVERIFY(view->property("running").toBool());
        advance(1s);
        QCOMPARE(view->property("shown").toString(), u"00:59 Timer 1"_s);
        QMetaObject::invokeMethod(view.get(), "leave");
        QCOMPARE(services->notifications.pending.size(), 1);
    }

    void clearRowsForgetsTheChain()
    {
        makeChain(3);
        state->toggleChain();
        state->clearRows();
        QCOMPARE(state->rowCount(), 0);
        QCOMPARE(state->currentIndex(), -1);
        QVERIFY(!state->anyRunning());
        QVERIFY(!services->wakeLock.enabled);
        TimerRow *first = state->appendRow();
        QCOMPARE(first->timerName(), u"Timer 1"_s);
        advance(5min);
        QCOMPARE(services->sound.plays, 0);
    }
};

QTEST_GUILESS_MAIN(TestMainController)
#include "tst_maincontroller.moc"
