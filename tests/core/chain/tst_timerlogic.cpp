/*
 * Drives a countdown through simulated time and checks the time left, the ticks and the
 * completions at chosen instants. The fake scheduler moves the fake clock and runs the wake-ups
 * that fall due, so minutes or hours pass without waiting and a test can stop one microsecond
 * before a deadline. Nothing completes inside a call to start(): a test has to advance the
 * scheduler or run what is due before it looks at the counters. The cases cover rounding, late
 * wake-ups, wall clock steps, pauses, sound and extreme durations.
 */
#include "fakeservices.h"
#include "timerlogic.h"

#include <QTest>

#include <limits>

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// A countdown with counters of its callbacks, on fake services.
struct Countdown
{
    // The callbacks capture this, so a Countdown has to stay where it was built; a copy's
    // callbacks would count into the original.
    explicit Countdown(seconds duration = TimerLogic::defaultDuration)
        : logic(
            services.timers(), [this] { ++completions; }, [this] { ++ticks; }, duration)
    { }

    // Declared before logic because members are built in this order: services.timers() is called
    // while logic is constructed. Destruction runs in reverse, so the services and both counters
    // outlive the engine that uses them.
    FakeServices services;
    int completions = 0;
    int ticks = 0;
    TimerLogic logic;
};

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the suffix then runs once per row. Each test of the engine builds its own
// Countdown, so no time or count carries over.
class TestTimerLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshEngineHoldsThreeMinutes()
    {
        Countdown c;
        QCOMPARE(c.logic.initialDuration(), 180s);
        QCOMPARE(c.logic.remainingTime(), microseconds(180s));
        QCOMPARE(c.logic.remainingSeconds(), 180s);
        QVERIFY(!c.logic.isRunning());
    }

    void shownSecondsRoundUp_data()
    {
        QTest::addColumn<qint64>("elapsedMicroseconds");
        QTest::addColumn<qint64>("shown");

        QTest::newRow("at the start") << qint64(0) << qint64(180);
        QTest::newRow("just after the start") << qint64(1) << qint64(180);
        QTest::newRow("just before one second") << qint64(999'999) << qint64(180);
        QTest::newRow("one second") << qint64(1'000'000) << qint64(179);
        // 46.6 s gone leaves 133.4 s, which is shown as 134.
        QTest::newRow("46.6 s") << qint64(46'600'000) << qint64(134);
        // Rounding up keeps 1 on display until the very end, so 0 appears only once the deadline
        // is reached.
        QTest::newRow("one microsecond left") << qint64(179'999'999) << qint64(1);
        QTest::newRow("at the deadline") << qint64(180'000'000) << qint64(0);
    }
    void shownSecondsRoundUp()
    {
        QFETCH(qint64, elapsedMicroseconds);
        QFETCH(qint64, shown);
        Countdown c;
        c.logic.start();
        c.services.scheduler.advance(microseconds(elapsedMicroseconds));
        QCOMPARE(c.logic.remainingSeconds(), seconds(shown));
        // The exact time left is not rounded; only the shown seconds are.
        QCOMPARE(c.logic.remainingTime(), 180s - microseconds(elapsedMicroseconds));
    }

    void formatsMinutesAndSeconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << qint64(0) << u"00:00"_s;
        QTest::newRow("five seconds") << qint64(5) << u"00:05"_s;
        QTest::newRow("three minutes") << qint64(180) << u"03:00"_s;
        QTest::newRow("longest pickable") << qint64(5999) << u"99:59"_s;
        // 6000 s is 100 minutes: the minutes grow to three digits instead of rolling over into
        // hours.
        QTest::newRow("minutes not wrapped") << qint64(6000) << u"100:00"_s;
        QTest::newRow("negative shows zero") << qint64(-5) << u"00:00"_s;
    }
    void formatsMinutesAndSeconds()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The local variable seconds hides the duration type of that name, so the type has to be
        // written in full.
        QCOMPARE(formatMinutesSeconds(std::chrono::seconds(seconds)), text);
    }

    void wakesOnlyWhenTheShownValueChanges()
    {
        Countdown c(3s);
        c.logic.start();
        // start() ticks once by itself, before any time has passed.
        QCOMPARE(c.ticks, 1);
        const WallTime start = c.services.clock.now();
        QList<microseconds> wakeUps;
        // The loop ends only when no wake-up is left, so it also shows that the engine schedules
        // nothing more after completing.
        while (c.services.scheduler.advanceToNext())
            wakeUps.append(c.services.clock.now() - start);
        QCOMPARE(wakeUps, (QList<microseconds> { 1s, 2s, 3s }));
        // One tick at the start and one each at 1 s and 2 s; the wake-up at 3 s completes and does
        // not tick.
        QCOMPARE(c.ticks, 3);
        QCOMPARE(c.completions, 1);
    }

    void completesAtTheDeadlineNotBefore()
    {
        Countdown c(60s);
        c.logic.start();
        c.services.scheduler.advance(60s - 1us);
        QCOMPARE(c.completions, 0);
        QVERIFY(c.logic.isRunning());
        QCOMPARE(c.logic.remainingSeconds(), 1s);
        c.services.scheduler.advance(1us);
        QCOMPARE(c.completions, 1);
        QVERIFY(!c.logic.isRunning());
        QCOMPARE(c.logic.remainingSeconds(), 0s);
        QCOMPARE(c.services.scheduler.pendingCount(), 0);
    }

    void lateWakeUpsDoNotAccumulate()
    {
        // The clock jumps ahead of the wake-ups (a busy loop, a suspended
        // machine): the time left is read from the clock, not counted down.
        Countdown c(10s);
        c.logic.start();
        // Moves the clock without running the wake-ups passed on the way. 2.7 s are left, shown as
        // 3, even before the engine has woken.
        c.services.clock.set(c.services.clock.now() + 7'300ms);
        QCOMPARE(c.logic.remainingSeconds(), 3s);
        // The overdue wake-up runs now. Had it taken one second off a counter, 9 would be shown
        // here.
        c.services.scheduler.runDue();
        QCOMPARE(c.logic.remainingSeconds(), 3s);
        c.services.scheduler.advance(2'700ms - 1us);
        QCOMPARE(c.completions, 0);
        c.services.scheduler.advance(1us);
        QCOMPARE(c.completions, 1);
    }

    // A start at an earlier instant counts from it; one whose time ran out
    // by now completes at once with the deadline it would have had. An
    // instant in the future counts from now.
    void startFromCountsFromTheInstant_data()
    {
        QTest::addColumn<qint64>("agoMicroseconds");
        QTest::addColumn<qint64>("expectedRemaining");

        QTest::newRow("now") << qint64(0) << qint64(10'000'000);
        QTest::newRow("a moment ago") << qint64(1'500) << qint64(9'998'500);
        QTest::newRow("half a second ago") << qint64(500'000) << qint64(9'500'000);
        QTest::newRow("just under the duration ago") << qint64(9'999'999) << qint64(1);
        QTest::newRow("the whole duration ago") << qint64(10'000'000) << qint64(0);
        // The time left may go below zero: 10 s less 3600 s is -3590 s.
        QTest::newRow("an hour ago") << qint64(3'600'000'000) << qint64(-3'590'000'000);
        // A negative age puts the start 2 s ahead of now, yet 10 s are left, not 12.
        QTest::newRow("in the future") << qint64(-2'000'000) << qint64(10'000'000);
    }
    void startFromCountsFromTheInstant()
    {
        QFETCH(qint64, agoMicroseconds);
        QFETCH(qint64, expectedRemaining);
        Countdown c(10s);
        const MonotonicTime now = c.services.clock.monotonicNow();
        c.logic.startFrom(now - microseconds(agoMicroseconds));
        QCOMPARE(c.logic.remainingTime(), microseconds(expectedRemaining));
        QCOMPARE(c.ticks, 1);
        // It completes at its own deadline, or on the next turn of the event
        // loop if that has passed, and keeps that deadline.
        QVERIFY(!c.logic.lastDeadline());
        QVERIFY(c.logic.isRunning());
        // An expired start has a negative time left, and the clock must not be moved back, so the
        // wait is cut off at zero.
        const microseconds left = std::max(microseconds(expectedRemaining), 0us);
        if (left > 0us) {
            c.services.scheduler.advance(left - 1us);
            QCOMPARE(c.completions, 0);
        }
        // Advancing by zero moves no time but still runs a wake-up that is already due.
        c.services.scheduler.advance(left > 0us ? 1us : 0us);
        QCOMPARE(c.completions, 1);
        // For a start an hour ago this is 3590 s before now, not the moment the completion ran.
        QCOMPARE(c.logic.lastDeadline(), std::optional(now + microseconds(expectedRemaining)));
        c.logic.start();
        QVERIFY(!c.logic.lastDeadline());
    }

    // Setting the wall clock changes neither the time left nor the moment
    // of completion.
    void wallClockStepsChangeNothing_data()
    {
        QTest::addColumn<qint64>("stepSeconds");
        QTest::newRow("an hour ahead") << qint64(3600);
        QTest::newRow("an hour back") << qint64(-3600);
        QTest::newRow("a day ahead") << qint64(86400);
        QTest::newRow("a day back") << qint64(-86400);
    }
    void wallClockStepsChangeNothing()
    {
        QFETCH(qint64, stepSeconds);
        Countdown c(5min);
        c.logic.start();
        c.services.scheduler.advance(7'300ms);
        c.services.clock.stepWall(seconds(stepSeconds));
        QCOMPARE(c.logic.remainingTime(), microseconds(5min - 7'300ms));
        // Gives a wake-up that the step might have made due its chance to run; the checks below
        // would then see an early completion.
        c.services.scheduler.runDue();
        c.services.scheduler.advance(5min - 7'300ms - 1us);
        QCOMPARE(c.completions, 0);
        QCOMPARE(c.logic.remainingSeconds(), 1s);
        c.services.scheduler.advance(1us);
        QCOMPARE(c.completions, 1);
        // One tick at the start and one at each full second from 1 to 299; second 300 completes
        // instead.
        QCOMPARE(c.ticks, 300);
    }

    void deadlineIsKeptWhenTheWakeUpComesLate()
    {
        Countdown c(3s);
        c.services.scheduler.setLateness(250ms);
        const MonotonicTime started = c.services.clock.monotonicNow();
        c.logic.start();
        c.services.scheduler.advance(5s);
        QCOMPARE(c.completions, 1);
        QCOMPARE(c.logic.lastDeadline(), std::optional(started + microseconds(3s)));
        // The last wake-up runs at 3.25 s, and the time left stays as it was then, although the
        // clock has gone on to 5 s.
        QCOMPARE(c.logic.remainingTime(), -microseconds(250ms));
    }

    void soundIsPreparedAtTheStartWhenSoundIsOn_data()
    {
        QTest::addColumn<bool>("soundEnabled");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void soundIsPreparedAtTheStartWhenSoundIsOn()
    {
        QFETCH(bool, soundEnabled);
        Countdown c(2s);
        c.services.settings.soundEnabled = soundEnabled;
        c.logic.start();
        QCOMPARE(c.services.sound.prepares, soundEnabled ? 1 : 0);
        QCOMPARE(c.services.sound.plays, 0);
    }

    void pauseKeepsTheTimeLeftAtThePause()
    {
        Countdown c;
        c.logic.start();
        c.services.scheduler.advance(46'600ms);
        c.logic.stop();
        QCOMPARE(c.logic.remainingTime(), microseconds(133'400ms));
        QCOMPARE(c.services.scheduler.pendingCount(), 0);

        // Longer than the time left, so a pause that kept counting would run out here.
        c.services.scheduler.advance(10min);
        QCOMPARE(c.logic.remainingTime(), microseconds(133'400ms));
        c.logic.start();
        c.services.scheduler.advance(133'400ms - 1us);
        QCOMPARE(c.completions, 0);
        c.services.scheduler.advance(1us);
        QCOMPARE(c.completions, 1);
    }

    void repeatedPausesGiveNoTimeBack()
    {
        Countdown c(10s);
        for (int i = 0; i < 20; ++i) {
            c.logic.start();
            c.services.scheduler.advance(300ms);
            c.logic.stop();
            c.services.scheduler.advance(5s);
        }
        // 20 runs of 0.3 s use up 6 of the 10 s. If a pause stored the shown seconds, 9.7 would
        // become 10 again each time and nothing would ever be used up.
        QCOMPARE(c.logic.remainingTime(), microseconds(4s));
    }

    void finishedTimerStartsFromItsSetDuration()
    {
        Countdown c(5s);
        c.logic.start();
        c.services.scheduler.advance(5s);
        QCOMPARE(c.completions, 1);
        // Unlike a start after stop(), which resumes, a start after completion takes the whole
        // duration again.
        c.logic.start();
        QCOMPARE(c.logic.remainingTime(), microseconds(5s));
        c.services.scheduler.advance(5s);
        QCOMPARE(c.completions, 2);
    }

    void resetWhileRunningStopsWithoutCompleting()
    {
        Countdown c;
        c.logic.start();
        c.services.scheduler.advance(20s);
        c.logic.reset();
        QVERIFY(!c.logic.isRunning());
        QCOMPARE(c.logic.remainingTime(), microseconds(180s));
        c.services.scheduler.advance(1h);
        QCOMPARE(c.completions, 0);
        QCOMPARE(c.services.sound.plays, 0);
    }

    void updateDurationOnlyWhileStopped()
    {
        Countdown c;
        c.logic.start();
        // Ignored while running, as the unchanged 180 s below shows.
        c.logic.updateDuration(30s);
        QCOMPARE(c.logic.initialDuration(), 180s);
        c.services.scheduler.advance(10s);
        c.logic.stop();
        // Once stopped, the new duration also replaces the 170 s still left from the paused run.
        c.logic.updateDuration(30s);
        QCOMPARE(c.logic.initialDuration(), 30s);
        QCOMPARE(c.logic.remainingTime(), microseconds(30s));
    }

    void soundFollowsTheSettingsAtCompletion_data()
    {
        QTest::addColumn<bool>("soundEnabled");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void soundFollowsTheSettingsAtCompletion()
    {
        QFETCH(bool, soundEnabled);
        Countdown c(2s);
        c.logic.start();
        // Read at completion, not at the start.
        c.services.settings.soundEnabled = soundEnabled;
        c.services.scheduler.advance(2s);
        QCOMPARE(c.completions, 1);
        QCOMPARE(c.services.sound.plays, soundEnabled ? 1 : 0);
    }

    void durationsWithoutTimeCompleteAtOnce_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-42);
        // Turning this into microseconds multiplies it by a million, which does not fit in 64
        // bits, so the engine has to limit it first.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min();
    }
    void durationsWithoutTimeCompleteAtOnce()
    {
        QFETCH(qint64, seconds);
        // The braces matter: with round brackets this line would declare a function named c.
        Countdown c { std::chrono::seconds(seconds) };
        c.logic.start();
        // Not from inside start(): on the next turn of the event loop.
        QCOMPARE(c.completions, 0);
        c.services.scheduler.runDue();
        QCOMPARE(c.completions, 1);
        QCOMPARE(c.logic.remainingSeconds(), 0s);
        // Starting it again completes it again.
        c.logic.start();
        c.services.scheduler.runDue();
        QCOMPARE(c.completions, 2);
    }

    void hugeDurationsSaturate_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("a century") << qint64(100LL * 365 * 24 * 3600);
        // The division drops the fraction, giving the largest whole number of seconds whose
        // microseconds still fit in 64 bits.
        QTest::newRow("largest in microseconds") << std::numeric_limits<qint64>::max() / 1'000'000;
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    }
    void hugeDurationsSaturate()
    {
        QFETCH(qint64, seconds);
        Countdown c { std::chrono::seconds(seconds) };
        // The set duration is kept exactly as given, even where the time left has to be limited.
        QCOMPARE(c.logic.initialDuration().count(), seconds);
        // Read from the engine instead of computed, since for the largest row it is not the set
        // duration.
        const std::chrono::seconds before = c.logic.remainingSeconds();
        QVERIFY(before > 0s);
        c.logic.start();
        c.services.scheduler.advance(2'500ms);
        QCOMPARE(c.completions, 0);
        QVERIFY(c.logic.isRunning());
        // A whole number of seconds less 2.5 s rounds up to that number less 2. An overflow in the
        // deadline would show here as a wrong or negative value.
        QCOMPARE(c.logic.remainingSeconds(), before - 2s);
        c.logic.stop();
        QCOMPARE(c.logic.remainingSeconds(), before - 2s);
    }

    void cancelWakeUpLeavesNothingDue()
    {
        Countdown c(1s);
        c.logic.start();
        c.logic.cancelWakeUp();
        // Twice the duration passes, but completion depends on the wake-up that was cancelled, so
        // the callback never runs.
        c.services.scheduler.advance(2s);
        QCOMPARE(c.completions, 0);
    }
};

// Runs the tests with a core application only, so no display is needed. The include below brings
// in the code moc generates for Q_OBJECT, needed because the class is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestTimerLogic)
#include "tst_timerlogic.moc"
