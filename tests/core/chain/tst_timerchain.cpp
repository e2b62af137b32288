/*
 * Runs a TimerChain on a fake clock and scheduler, so that minutes pass at once and deadlines can
 * be checked to the microsecond. Each test starts with an empty chain, fills it with rows, presses
 * the start button through toggleChain or a row's own start, then lets time pass and looks at
 * flags, positions, signals and the count of alerts. Time moves when a test advances or suspends
 * the scheduler, or when the fake alert player sets the clock forward while it is busy. Several
 * tests are tables whose small event words are replayed against a fresh chain before the one press
 * under test.
 */
#include "chainpolicy.h"
#include "fakeservices.h"
#include "timerchain.h"
#include "timerrow.h"
#include "timerrowmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The chain's rule, driven directly: the one-running-row rule, what the start
// button does, steps, positions that follow their rows, the next marker and
// the running flags of its model, and the life of its rows. A policy beside
// it switches the wake lock, as in the program.
class TestTimerChain : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TimerChain> chain;
    // Declared last because it is built on the chain and the services: members are destroyed in
    // reverse order, so it goes first here too.
    std::unique_ptr<ChainPolicy> policy;

    // A chain of `count` rows of `seconds` each; `pauseAfter` for every row.
    void makeChain(int count, int seconds = 60, bool pauseAfter = true)
    {
        // Setting the duration or the step of a row asks for a save, so tests that count saves
        // create their spy after this call or clear it.
        for (int i = 0; i < count; ++i) {
            TimerRow *row = chain->appendRow();
            row->setInitialDuration(std::chrono::seconds(seconds));
            row->setPauseAfter(pauseAfter);
        }
    }
    // Looks the row up at each call, so an index names another row after a move or a removal;
    // tests that follow one row keep its pointer instead.
    TimerRow *row(int index) const { return chain->rowAt(index); }
    void advance(microseconds duration) { services->scheduler.advance(duration); }
    // The row that the model marks as next; -2 when the chain's own answer
    // differs from what its model shows.
    int shownMarker() const
    {
        // Two answers are compared because the model keeps what views show while the chain works
        // out its own; -2 is no row index, so a mismatch fails whichever row a test expects.
        const int shown = chain->rows()->markerIndex();
        return shown == chain->markerIndex() ? shown : -2;
    }

private Q_SLOTS:
    void init()
    {
        // The services come first: the chain takes its timers from them, and the policy takes the
        // chain and two of the services.
        services = std::make_unique<FakeServices>();
        chain = std::make_unique<TimerChain>(services->timers());
        policy
            = std::make_unique<ChainPolicy>(*chain, &services->wakeLock, &services->notifications);
    }
    void cleanup()
    {
        // Taken down in the reverse of the order in init, so that nothing is left holding a
        // service that is already gone.
        policy.reset();
        chain.reset();
        services.reset();
    }

    void startingAnotherRowStopsTheRunningOne()
    {
        TimerRow *a = chain->appendRow();
        TimerRow *b = chain->appendRow();
        QSignalSpy aStopped(a, &TimerRow::stopped);
        QSignalSpy bStopped(b, &TimerRow::stopped);
        a->startTimer();
        services->scheduler.advance(5s);
        b->startTimer();
        QCOMPARE(aStopped.count(), 1);
        QVERIFY(!a->isRunning());
        // A new row has 180 s; it ran for 5 s before the other row stopped it, and being stopped
        // keeps the remaining 175 s.
        QCOMPARE(a->remainingSeconds(), 175s);
        QVERIFY(b->isRunning());
        QCOMPARE(chain->currentIndex(), 1);
        QCOMPARE(chain->runningRow(), b);

        // A paused or finished row is not stopped again.
        b->stopTimer();
        // Row a starts while nothing runs, so neither count may grow: one stop of a from the first
        // switch, one of b from its own stopTimer.
        a->startTimer();
        QCOMPARE(aStopped.count(), 1);
        QCOMPARE(bStopped.count(), 1);
        QCOMPARE(chain->runningFlags(), (QList<bool> { true, false }));
    }

    void rowThatGoesAwayLeavesTheChain()
    {
        TimerRow *a = chain->appendRow();
        chain->appendRow();
        a->startTimer();
        chain->removeRow(1);
        QCOMPARE(chain->currentIndex(), 0);
        QCOMPARE(chain->runningRow(), a);
        // This row is running when it is removed. The chain must forget it as current and running,
        // and its pending wake-up must go with it.
        chain->removeRow(0);
        QCOMPARE(chain->currentIndex(), -1);
        QCOMPARE(chain->runningRow(), nullptr);
        QVERIFY(!chain->anyRunning());
        // Longer than the 180 s of a new row, so an alert from the removed row would have sounded
        // by now.
        services->scheduler.advance(5min);
        QCOMPARE(services->sound.plays, 0);

        // A row added after another went away never gets a key seen before.
        const int gone = chain->appendRow()->key();
        chain->appendRow();
        // Drops the row whose key is in `gone`; the next append would show a key that is handed
        // out again after a removal.
        chain->removeRow(0);
        chain->appendRow();
        const QList<int> keys = chain->timerKeys();
        QCOMPARE(keys.size(), 2);
        QVERIFY(keys.at(0) != keys.at(1));
        QVERIFY(!keys.contains(gone));
    }

    // Both rows keep running at once, which shows that the one-running-row rule is kept by the
    // chain and not by the rows themselves.
    void rowsWithoutAChainRunOnTheirOwn()
    {
        TimerRow a(services->timers(), 1, 1);
        TimerRow b(services->timers(), 2, 2);
        a.startTimer();
        b.startTimer();
        QVERIFY(a.isRunning());
        QVERIFY(b.isRunning());
    }

    void goingAwayStopsEveryRow()
    {
        chain->appendRow()->startTimer();
        // Destroys the chain while its row still has 180 s to go; the 5 minutes after it would
        // bring the alert if the wake-up had survived the row.
        chain.reset();
        services->scheduler.advance(5min);
        QCOMPARE(services->sound.plays, 0);
    }

    // Rows of 60, 120 and 60 s; the first runs 30 s, then the machine sleeps.
    // At the resume every row whose deadline passed completes at once, in
    // order, at the deadline it would have had awake; a step waits as usual;
    // the alert sounds once for all of them.
    void suspendCatchesUpAtTheResume_data()
    {
        QTest::addColumn<qint64>("sleepSeconds");
        // The pause flags of the three rows, as "yyn".
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("completed");
        // The row that runs afterwards, with the time it has left, or -1.
        QTest::addColumn<int>("runningRow");
        QTest::addColumn<qint64>("leftSeconds");
        QTest::addColumn<int>("blinkingRow");

        // The deadlines lie 60, 180 and 240 s after the press, and the resume comes at 30 + 600 =
        // 630 s. All have passed, yet the step after row 1 keeps row 2 from starting, so it
        // blinks.
        QTest::newRow("across two deadlines, a step after the second")
            << qint64(600) << QStringLiteral("nyn") << QList<int> { 0, 1 } << -1 << qint64(0) << 2;
        QTest::newRow("across every deadline") << qint64(600) << QStringLiteral("nnn")
                                               << QList<int> { 0, 1, 2 } << -1 << qint64(0) << -1;
        // The resume comes at 130 s: row 0 ended at 60 s, and row 1, due at 180 s, has 50 s left.
        QTest::newRow("across one deadline")
            << qint64(100) << QStringLiteral("nnn") << QList<int> { 0 } << 1 << qint64(50) << -1;
        // The step after row 0 ends the catching up at once: however long the sleep, the rows
        // after a step do not run through.
        QTest::newRow("a step after the first")
            << qint64(600) << QStringLiteral("ynn") << QList<int> { 0 } << -1 << qint64(0) << 1;
    }
    void suspendCatchesUpAtTheResume()
    {
        QFETCH(qint64, sleepSeconds);
        QFETCH(QString, steps);
        QFETCH(QList<int>, completed);
        QFETCH(int, runningRow);
        QFETCH(qint64, leftSeconds);
        QFETCH(int, blinkingRow);
        const QList<seconds> durations { 60s, 120s, 60s };
        QList<int> order;
        QList<MonotonicTime> deadlines;
        for (int i = 0; i < durations.size(); ++i) {
            TimerRow *row = chain->appendRow();
            row->setInitialDuration(durations.at(i));
            row->setPauseAfter(steps.at(i) == QLatin1Char('y'));
            // Records the order and the deadline of each completion. The deadline is read inside
            // the slot, so a row must have set it before it emits completed.
            connect(row, &TimerRow::completed, this, [&order, &deadlines, row, i] {
                order.append(i);
                deadlines.append(*row->lastDeadline());
            });
        }
        // Read before the press, with no time passing in between, so it is the moment from which
        // all expected deadlines are counted.
        const MonotonicTime started = services->clock.monotonicNow();
        chain->toggleChain();
        services->scheduler.advance(30s);
        services->scheduler.suspend(seconds(sleepSeconds));
        // The sleep moves time on without completing a row, though deadlines have passed; the
        // completions come with the recheck and the run of what is due.
        QVERIFY(order.isEmpty());
        services->scheduler.recheck();
        services->scheduler.runDue();

        QCOMPARE(order, completed);
        // Adds up the durations as the chain should: 60, then 60 + 120 = 180, then 240 s after the
        // press. A row started at the resume instead of at its predecessor's deadline would be far
        // off these sums.
        MonotonicTime deadline = started;
        for (int i = 0; i < deadlines.size(); ++i) {
            deadline += durations.at(i);
            QCOMPARE(deadlines.at(i), deadline);
        }
        QCOMPARE(services->sound.plays, 1);
        TimerRow *running = chain->runningRow();
        QCOMPARE(running ? chain->rows()->indexOf(running) : -1, runningRow);
        if (running)
            QCOMPARE(running->remainingTime(), microseconds(seconds(leftSeconds)));
        // With blinkingRow at -1 no index matches, so the loop then checks that no row blinks at
        // all.
        for (int i = 0; i < chain->rowCount(); ++i)
            QCOMPARE(chain->rowAt(i)->isBlinking(), i == blinkingRow);
        QCOMPARE(chain->isPaused(), blinkingRow >= 0);

        // What runs on completes at its own deadline, with an alert of its own.
        if (running) {
            // Reached in the case of one deadline: row 1 uses up its 50 s, which makes a second
            // completion and a second alert, apart from the one at the resume.
            services->scheduler.advance(seconds(leftSeconds));
            QCOMPARE(order.size(), completed.size() + 1);
            QCOMPARE(services->sound.plays, 2);
        }
    }

    void pausingRowsWaitForTheUser()
    {
        makeChain(3);
        QSignalSpy scroll(chain.get(), &TimerChain::scrollToIndexRequested);
        chain->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(chain->runningFlags(), (QList<bool> { true, false, false }));
        QVERIFY(chain->anyRunning());
        QVERIFY(services->wakeLock.enabled);
        // Taking the entry out of the spy leaves the request made at the step as the first one for
        // the check further down.
        QCOMPARE(scroll.takeFirst().at(0).toInt(), 0);

        advance(60s);
        QCOMPARE(services->sound.plays, 1);
        QVERIFY(!row(1)->isRunning());
        QVERIFY(row(1)->isBlinking());
        QVERIFY(chain->isPaused());
        QVERIFY(!chain->anyRunning());
        QVERIFY(!services->wakeLock.enabled);
        // While the chain waits, the finished row stays the current one and the armed row is the
        // next one; the two positions differ until the armed row starts.
        QCOMPARE(chain->currentIndex(), 0);
        QCOMPARE(chain->nextIndex(), 1);
        QCOMPARE(shownMarker(), 1);
        QCOMPARE(scroll.takeFirst().at(0).toInt(), 1);

        // Nothing starts by itself.
        advance(10min);
        QVERIFY(!row(1)->isRunning());

        chain->toggleChain();
        QVERIFY(row(1)->isRunning());
        QVERIFY(!row(1)->isBlinking());
        QVERIFY(!chain->isPaused());
        QVERIFY(services->wakeLock.enabled);
    }

    void blinkingRowStartedByItsOwnButton()
    {
        makeChain(3);
        chain->toggleChain();
        advance(60s);
        // The row's own button must end the wait just as the chain's start button does: blinking
        // off, row current, wake lock on again.
        row(1)->startTimer();
        QVERIFY(!row(1)->isBlinking());
        QCOMPARE(chain->currentIndex(), 1);
        QVERIFY(!chain->isPaused());
        QVERIFY(services->wakeLock.enabled);
    }

    void resettingTheFinishedRowKeepsTheArmedOne()
    {
        makeChain(3);
        chain->toggleChain();
        advance(60s);
        // Row 0 is finished but still current. Resetting it gives it its time back, and the press
        // must nevertheless go to the armed row 1.
        row(0)->resetTimer();
        chain->toggleChain();
        QVERIFY(row(1)->isRunning());
        QVERIFY(!row(0)->isRunning());
    }

    void rowsWithoutPauseRunBackToBack()
    {
        makeChain(3, 60, false);
        QSignalSpy completions(row(2), &TimerRow::completed);
        const WallTime pressed = services->clock.now();
        chain->toggleChain();
        // Each row completes at its own deadline.
        advance(60s - 1us);
        // One microsecond before the deadline the first row still runs; at the deadline itself the
        // second takes over, with no gap and no early switch.
        QVERIFY(row(0)->isRunning());
        advance(1us);
        QVERIFY(row(1)->isRunning());
        // The full 60 s are left because the second row counts from the first one's deadline,
        // which is this very moment.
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
        QVERIFY(!chain->anyRunning());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(chain->currentIndex(), 2);
        // After the last row the marker goes back to the top, while the current index stays at the
        // finished row 2.
        QCOMPARE(shownMarker(), 0);

        // The next press resets every row and starts the first.
        chain->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(row(1)->remainingSeconds(), 60s);
        QCOMPARE(row(2)->remainingSeconds(), 60s);
        QCOMPARE(chain->currentIndex(), 0);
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
        // Even 900 ms is less than the 2 s of a row, so a late wake-up still comes before the
        // following deadline and each row gets its own alert.
        QTest::newRow("very late event loop") << 900 << 0;
    }

    void chainRunsFromDeadlineToDeadline()
    {
        QFETCH(int, latenessMs);
        QFETCH(int, soundCostMs);
        services->scheduler.setLateness(milliseconds(latenessMs));
        // Simulates a player that blocks: the clock moves on while the alert is being handled, and
        // this must not shift the start of the next row.
        services->sound.busy = [this, soundCostMs] {
            services->clock.set(services->clock.now() + milliseconds(soundCostMs));
        };
        makeChain(3, 2, false);
        const MonotonicTime pressed = services->clock.monotonicNow();
        chain->toggleChain();
        // The rows need 6 s in all; the rest leaves room for late wake-ups and the time spent in
        // the player.
        advance(10s);
        QCOMPARE(services->sound.plays, 3);
        QVERIFY(!chain->anyRunning());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row(i)->lastDeadline(), std::optional(pressed + seconds(2 * (i + 1))));
    }

    // A press starts from the moment of the press, also after a step.
    void waitAndPauseStartFromThePress()
    {
        makeChain(2, 2, true);
        chain->toggleChain();
        advance(2s);
        QVERIFY(row(1)->isBlinking());
        // The wait at the step must not be charged to the armed row: after 1.3 s of it the press
        // still gives the full 2 s, not 700 ms.
        advance(1'300ms);
        chain->toggleChain();
        QCOMPARE(row(1)->remainingTime(), microseconds(2s));
        advance(700ms);
        chain->toggleChain();
        // Paused after 700 ms of 2 s, the row keeps 1.3 s however long the pause lasts.
        advance(5s);
        chain->toggleChain();
        QCOMPARE(row(1)->remainingTime(), microseconds(1'300ms));
    }

    void pauseAndResumeLoseNoTime()
    {
        makeChain(2, 180);
        chain->toggleChain();
        advance(46'600ms);
        // The text rounds up to whole seconds: 180 - 46.6 = 133.4 s is shown as 134 s, or 02:14,
        // while remainingTime keeps the exact value.
        QCOMPARE(row(0)->remainingText(), u"02:14"_s);
        chain->toggleChain();
        QVERIFY(!row(0)->isRunning());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(row(0)->remainingTime(), microseconds(133'400ms));
        QCOMPARE(shownMarker(), 0);

        advance(5min);
        chain->toggleChain();
        QVERIFY(row(0)->isRunning());
        QSignalSpy completed(row(0), &TimerRow::completed);
        // The row must complete exactly 133.4 s after the resume; a pause that rounded to whole
        // seconds would miss this microsecond.
        advance(133'400ms - 1us);
        QCOMPARE(completed.count(), 0);
        advance(1us);
        QCOMPARE(completed.count(), 1);
    }

    void startingALaterRowMovesTheChainOn()
    {
        makeChain(5, 60, false);
        chain->toggleChain();
        advance(10s);
        row(2)->startTimer();
        QVERIFY(!row(0)->isRunning());
        QCOMPARE(row(0)->remainingSeconds(), 50s);
        QCOMPARE(chain->runningFlags(), (QList<bool> { false, false, true, false, false }));
        QCOMPARE(chain->currentIndex(), 2);
        // The chain goes on from the row that was started by hand, so row 3 follows row 2; row 1,
        // which was jumped over, is not made up for.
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
        // Both result columns count rows from 0, while the event words count from 1: "start3"
        // leads to marker 2.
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
        // Row 1 finished and row 2 is armed, both counted from 0; removing the top row shifts them
        // to 0 and 1, and the marker must shift along.
        QTest::newRow("waiting, a row above the finished one removed: starts the armed row")
            << QStringList { u"start2"_s, u"finish"_s, u"remove1"_s } << 1 << 1;
        QTest::newRow("waiting, the finished row removed: starts the armed row")
            << QStringList { u"press"_s, u"finish"_s, u"remove1"_s } << 0 << 0;
        QTest::newRow("waiting, a row below the armed one removed: starts the armed row")
            << QStringList { u"press"_s, u"finish"_s, u"remove3"_s } << 1 << 1;
        // With the armed row gone the chain no longer waits, but the finished row 0 is still
        // current, so the press takes the row that has moved up to index 1.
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
            // The number after the word is cut off by its length and lowered by one to give an
            // index. "finish" lets a full 60 s pass, so the running row must not have been running
            // before it.
            if (event == u"press")
                chain->toggleChain();
            else if (event.startsWith(u"start"))
                row(event.mid(5).toInt() - 1)->startTimer();
            else if (event == u"finish")
                advance(60s);
            else if (event.startsWith(u"remove"))
                chain->removeRow(event.mid(6).toInt() - 1);
        }
        QCOMPARE(shownMarker(), marker);
        // A blinking row that survives keeps blinking, and the chain its wait.
        for (int i = 0; i < chain->rowCount(); ++i)
            QCOMPARE(row(i)->isBlinking(), chain->isPaused() && i == chain->nextIndex());
        // The one press under test; what came before was checked by the marker, which has to
        // foretell its outcome.
        chain->toggleChain();
        QList<bool> expected(chain->rowCount(), false);
        if (running >= 0)
            expected[running] = true;
        QCOMPARE(chain->runningFlags(), expected);
        if (running >= 0)
            QCOMPARE(shownMarker(), running);
    }

    void rowPressDecisions_data()
    {
        // What happened before in a chain of four stepped rows of 60 s, in
        // the words of the table above ("waitN": N seconds pass); then one
        // press on the own button of row `pressed`, and the running flags and
        // the pressed row's seconds left after it.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("pressed");
        // Here `pressed` and `running` count from 1, like the event words and unlike the previous
        // table; -1 means a row outside the chain or no running row.
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("left");

        QTest::newRow("fresh row: starts it") << QStringList {} << 2 << 2 << 60;
        QTest::newRow("running row: stops it, keeping its time")
            << QStringList { u"start2"_s, u"wait20"_s } << 2 << -1 << 40;
        // A "startN" in this table is a press on the row's button, so the second "start2" pauses
        // the row with 40 s left and the final press resumes it.
        QTest::newRow("paused row: continues it")
            << QStringList { u"start2"_s, u"wait20"_s, u"start2"_s } << 2 << 2 << 40;
        QTest::newRow("another row running: stops that one, starts this one")
            << QStringList { u"start1"_s, u"wait10"_s } << 3 << 3 << 60;
        // The finish arms row 3, but the press goes to the finished row 2, which starts again with
        // its full 60 s and must be the one that runs.
        QTest::newRow("finished row: starts over")
            << QStringList { u"start2"_s, u"finish"_s } << 2 << 2 << 60;
        QTest::newRow("row blinking at a step: starts it")
            << QStringList { u"press"_s, u"finish"_s } << 2 << 2 << 60;
        QTest::newRow("a row that is not in the chain: nothing")
            << QStringList { u"start1"_s } << -1 << 1 << -1;
    }

    void rowPressDecisions()
    {
        QFETCH(QStringList, before);
        QFETCH(int, pressed);
        QFETCH(int, running);
        QFETCH(int, left);
        makeChain(4);
        for (const QString &event : before) {
            if (event == u"press")
                chain->toggleChain();
            else if (event.startsWith(u"start"))
                chain->toggleRow(row(event.mid(5).toInt() - 1));
            else if (event.startsWith(u"wait"))
                advance(seconds(event.mid(4).toInt()));
            else if (event == u"finish")
                advance(60s);
        }
        // A row with a key of its own that was never appended. Toggling it must neither start it
        // nor stop the chain's running row.
        TimerRow stranger(services->timers(), 999, 1);
        chain->toggleRow(pressed > 0 ? row(pressed - 1) : &stranger);
        QList<bool> expected(chain->rowCount(), false);
        if (running > 0)
            expected[running - 1] = true;
        QCOMPARE(chain->runningFlags(), expected);
        // The stranger has no place in the chain, so the `left` of -1 in its row of the table is
        // not compared.
        if (pressed > 0)
            QCOMPARE(row(pressed - 1)->remainingSeconds(), seconds(left));
        QVERIFY(!stranger.isRunning());
    }

    void resetAllStopsEverythingWithoutSaving()
    {
        makeChain(3);
        QSignalSpy saves(chain.get(), &TimerChain::saveRequested);
        QSignalSpy scroll(chain.get(), &TimerChain::scrollToIndexRequested);
        chain->toggleChain();
        advance(60s);
        row(1)->startTimer();
        advance(5s);
        // At this point row 0 has finished with one alert and row 1 is 5 s into its time, so the
        // reset has both a finished and a running row to put back.
        chain->resetAllTimers();
        QCOMPARE(chain->runningFlags(), (QList<bool> { false, false, false }));
        QCOMPARE(chain->currentIndex(), -1);
        QCOMPARE(chain->nextIndex(), 0);
        QVERIFY(!chain->isPaused());
        QVERIFY(!services->wakeLock.enabled);
        QCOMPARE(row(1)->remainingSeconds(), 60s);
        QCOMPARE(scroll.last().at(0).toInt(), 0);
        QCOMPARE(saves.count(), 0);
        // Much longer than the whole chain; the count stays at the one alert from before the
        // reset, so no wake-up was left behind.
        advance(1h);
        QCOMPARE(services->sound.plays, 1);
    }

    void addTimerCopiesTheLastDuration()
    {
        QSignalSpy saves(chain.get(), &TimerChain::saveRequested);
        QSignalSpy scroll(chain.get(), &TimerChain::scrollToIndexRequested);
        chain->addTimer();
        QCOMPARE(row(0)->initialDuration(), 180s);
        row(0)->setInitialDuration(150s);
        // The new duration asked for a save of its own; clearing the spy lets the check below see
        // exactly one save for the added row.
        saves.clear();
        chain->addTimer();
        QCOMPARE(chain->rowCount(), 2);
        QCOMPARE(row(1)->initialDuration(), 150s);
        QCOMPARE(row(1)->remainingSeconds(), 150s);
        QCOMPARE(row(1)->timerName(), u"Timer 2"_s);
        QVERIFY(row(1)->pauseAfter());
        QCOMPARE(saves.count(), 1);
        QCOMPARE(scroll.last().at(0).toInt(), 1);

        // Named after its position, whatever the other rows are called.
        chain->addTimer();
        chain->removeRow(0);
        chain->addTimer();
        // Removing the first row left "Timer 2" and "Timer 3", and the row added at the third
        // place is called "Timer 3" as well. Names can repeat, so rows are told apart by key.
        QCOMPARE(row(2)->timerName(), u"Timer 3"_s);
    }

    void removeAndMoveSave()
    {
        makeChain(3);
        QSignalSpy saves(chain.get(), &TimerChain::saveRequested);
        chain->moveRow(0, 2);
        QCOMPARE(saves.count(), 1);
        chain->removeRow(1);
        QCOMPARE(saves.count(), 2);
        row(0)->rename(u"Tea"_s);
        QCOMPARE(saves.count(), 3);
        // A changed step and a changed duration each ask for a save, taking the count from 3 to 5.
        row(0)->setPauseAfter(false);
        row(0)->setInitialDuration(10s);
        QCOMPARE(saves.count(), 5);
        // Starting, completing, pausing and resetting change no stored setting, so the count stays
        // at 5.
        chain->toggleChain();
        advance(10s);
        chain->toggleChain();
        chain->resetAllTimers();
        QCOMPARE(saves.count(), 5);
    }

    void reorderCountsTheTargetBeforeTheMove_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");

        // The target is a gap between rows as they stand before the move: gap 2 lies below the
        // second row, so row 0 ends up at index 1, not 2.
        QTest::newRow("first just below the second") << 0 << 2 << QList<int> { 1, 0, 2 };
        QTest::newRow("first to the bottom") << 0 << 3 << QList<int> { 1, 2, 0 };
        QTest::newRow("last to the top") << 2 << 0 << QList<int> { 2, 0, 1 };
        QTest::newRow("just above its upper neighbour") << 2 << 1 << QList<int> { 0, 2, 1 };
        // Gap 2 is the lower edge of row 1 itself, so nothing moves; gap 1, its upper edge, would
        // be the same place.
        QTest::newRow("onto its own place") << 1 << 2 << QList<int> { 0, 1, 2 };
        QTest::newRow("out of range") << 5 << 0 << QList<int> { 0, 1, 2 };
    }

    void reorderCountsTheTargetBeforeTheMove()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        makeChain(3);
        const QList<int> keys = chain->timerKeys();
        // Keys stay with their rows, so the old keys picked in the expected order give the list
        // the chain must show after the move.
        chain->moveRow(from, to);
        QList<int> expected;
        for (int i : order)
            expected.append(keys.at(i));
        QCOMPARE(chain->timerKeys(), expected);
    }

    void movedRunningRowKeepsRunning()
    {
        makeChain(3, 60, false);
        row(1)->startTimer();
        advance(20s);
        TimerRow *running = row(1);
        chain->moveRow(1, 0);
        QCOMPARE(row(0), running);
        QVERIFY(running->isRunning());
        QCOMPARE(chain->runningFlags(), (QList<bool> { true, false, false }));
        QCOMPARE(chain->currentIndex(), 0);
        QCOMPARE(shownMarker(), 0);
        // The press acts on the moved row, not on what stands at its old place.
        chain->toggleChain();
        QVERIFY(!running->isRunning());
        QCOMPARE(running->remainingSeconds(), 40s);
        chain->toggleChain();
        QVERIFY(running->isRunning());
        // Completion goes on with the row now below it.
        advance(40s);
        // The row now below is the former first row; it starts because the chain follows the order
        // at the time of completion.
        QVERIFY(row(1)->isRunning());
    }

    void positionsFollowTheirRowsThroughRemovals()
    {
        makeChain(4);
        row(2)->startTimer();
        advance(5s);
        chain->toggleChain(); // pause row 2
        TimerRow *paused = row(2);
        // The paused row moves from index 2 to 1; the current index, the marker and the next press
        // must all stay with it, along with its 55 s.
        chain->removeRow(0);
        QCOMPARE(chain->currentIndex(), 1);
        QCOMPARE(shownMarker(), 1);
        chain->toggleChain();
        QVERIFY(paused->isRunning());
        QCOMPARE(paused->remainingSeconds(), 55s);
    }

    void armedRowFollowsThroughAMove()
    {
        makeChain(4);
        chain->toggleChain();
        advance(60s);
        TimerRow *armed = row(1);
        QVERIFY(armed->isBlinking());
        // Gap 4 is the bottom of a chain of four, so the armed row lands at index 3 and the wait
        // goes with it.
        chain->moveRow(1, 4);
        QCOMPARE(chain->nextIndex(), 3);
        chain->toggleChain();
        QVERIFY(armed->isRunning());
    }

    void removingTheCurrentRowForgetsIt()
    {
        makeChain(3);
        chain->toggleChain();
        advance(10s);
        chain->toggleChain();
        // The removed row was the paused one, so there is nothing to resume: the press starts the
        // new first row with its full time.
        chain->removeRow(0);
        QCOMPARE(chain->currentIndex(), -1);
        QCOMPARE(chain->nextIndex(), 0);
        QCOMPARE(shownMarker(), 0);
        chain->toggleChain();
        QVERIFY(row(0)->isRunning());
        QCOMPARE(row(0)->remainingSeconds(), 60s);
    }

    void removingTheArmedRowEndsTheWait()
    {
        makeChain(3);
        chain->toggleChain();
        advance(60s);
        QVERIFY(chain->isPaused());
        chain->removeRow(1);
        QVERIFY(!chain->isPaused());
        // Without an armed row nextIndex falls back to 0, though the press starts row 1; the
        // marker, not this index, tells what a press does.
        QCOMPARE(chain->nextIndex(), 0);
        // The finished row is still current: the press starts the row after it.
        chain->toggleChain();
        QCOMPARE(chain->runningFlags(), (QList<bool> { false, true }));
    }

    void markerShowsWhatThePressStarts()
    {
        makeChain(3, 60, false);
        QCOMPARE(shownMarker(), 0);
        QSignalSpy shown(chain->rows(), &QAbstractItemModel::dataChanged);
        row(1)->startTimer();
        QCOMPARE(shownMarker(), 1);
        chain->toggleChain();
        QCOMPARE(shownMarker(), 1);
        row(1)->resetTimer();
        // Resetting the paused row gives it its time back but leaves it current, so the marker
        // does not jump to the top.
        QCOMPARE(shownMarker(), 1);
        row(1)->startTimer();
        advance(60s);
        // Row 2 now runs.
        QCOMPARE(shownMarker(), 2);
        chain->toggleChain();
        // The last row is paused and now has no time left to resume, so a press would start over
        // and the marker returns to row 0.
        row(2)->setInitialDuration(0s);
        QCOMPARE(shownMarker(), 0);
        // The model tells its views of each move of the marker.
        const auto markerNotices
            = std::count_if(shown.cbegin(), shown.cend(), [](const QList<QVariant> &args) {
                  // The third argument of dataChanged is the list of changed roles; a notice
                  // counts here if it names the marker's role.
                  return args.at(2).value<QList<int>>().contains(TimerRowModel::IsNextRole);
              });
        // The marker moved from 0 to 1, from 1 to 2 and back to 0. More notices are fine, since a
        // move concerns both the old and the new row.
        QVERIFY(markerNotices >= 3);
    }

    void zeroDurationsRunThroughWithoutRecursion()
    {
        makeChain(25, 0, false);
        chain->toggleChain();
        // The clock does not move: all 25 completions fall due at the moment of the press, and
        // running what is due has to carry the chain through to the last row.
        services->scheduler.runDue();
        // They all end at the same moment: one alert, not a burst.
        QCOMPARE(services->sound.plays, 1);
        QVERIFY(!chain->anyRunning());
        QCOMPARE(chain->currentIndex(), 24);
    }

    void clearRowsForgetsTheChain()
    {
        makeChain(3);
        chain->toggleChain();
        // The first row is running here, so clearing must also release the wake lock and drop the
        // pending wake-up.
        chain->clearRows();
        QCOMPARE(chain->rowCount(), 0);
        QCOMPARE(chain->currentIndex(), -1);
        QVERIFY(!chain->anyRunning());
        QVERIFY(!services->wakeLock.enabled);
        TimerRow *first = chain->appendRow();
        QCOMPARE(first->timerName(), u"Timer 1"_s);
        // Past the 60 s of the cleared row; the new row was not started, so an alert here could
        // come only from a row that is gone.
        advance(5min);
        QCOMPARE(services->sound.plays, 0);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestTimerChain)
#include "tst_timerchain.moc"
