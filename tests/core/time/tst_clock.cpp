/*
 * Checks the clock readings, the delayed callbacks and the overflow-clamping time arithmetic. A
 * scheduler test builds a clock, then a QtScheduler on it, so the scheduler is destroyed before
 * the clock it was given. It holds the handles that wakeAfter returns, because dropping a handle
 * cancels its callback. Callbacks run from the Qt event loop, so results are awaited with qWait or
 * the QTRY macros. The recheck tests use FakeClock to move time by hours without waiting.
 */
#include "clock.h"
#include "fakeclock.h"

#include <QDateTime>
#include <QTest>

#include <time.h>

#include <limits>
#include <memory>

using namespace std::chrono;
using namespace std::chrono_literals;

// The real clock and the real scheduler; waits here are a few milliseconds
// of the scheduler's own, not a countdown.
class TestClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemClockIsTheWallClock()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // Cut to whole milliseconds like the two Qt readings around it: uncut, 1000.7 ms would
        // compare as later than an `after` of 1000.
        const auto now = duration_cast<milliseconds>(SystemClock().now().time_since_epoch());
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(now.count() >= before && now.count() <= after);
    }

    // The monotonic clock is the one that goes on while the machine sleeps:
    // never behind CLOCK_MONOTONIC, which stops, and moving at its pace.
    void monotonicClockCountsTheTimeAsleep()
    {
#ifndef Q_OS_LINUX
        QSKIP("the clocks compared are Linux's; the Windows tests check the interrupt time");
#else
        const auto read = [](clockid_t id) {
            timespec ts {};
            clock_gettime(id, &ts);
            return duration_cast<microseconds>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec));
        };
        const SystemClock clock;
        const microseconds awake = read(CLOCK_MONOTONIC);
        const MonotonicTime first = clock.monotonicNow();
        const microseconds sinceBoot = read(CLOCK_BOOTTIME);
        QVERIFY(first.time_since_epoch() >= awake);
        QVERIFY(first.time_since_epoch() <= sinceBoot);
        QTest::qWait(5);
        const microseconds passed = clock.monotonicNow() - first;
        // This span starts before `first` was read and ends after the second monotonic reading, so
        // it encloses `passed`. Swapping the readings would break the upper bound.
        const microseconds awakePassed = read(CLOCK_MONOTONIC) - awake;
        QVERIFY(passed >= 5ms);
        QVERIFY(passed <= awakePassed);
#endif
    }

    void wakeUpsComeOnceNotEarlyAndInOrder()
    {
        const SystemClock clock;
        QtScheduler scheduler(clock);
        QList<int> order;
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 secondAt = 0;
        // The delay is deliberately not a whole number of milliseconds: a wait cut to 20 ms could
        // fire before the 20,300,000 ns checked below. It is also scheduled first, so creation
        // order cannot produce the expected result.
        const auto second = scheduler.wakeAfter(20'300us, [&] {
            order.append(2);
            secondAt = elapsed.nsecsElapsed();
        });
        const auto first = scheduler.wakeAfter(5ms, [&] { order.append(1); });
        // A negative delay is due at once, yet the callback must not run inside wakeAfter, as the
        // empty list below shows.
        const auto now = scheduler.wakeAfter(-1s, [&] { order.append(0); });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, (QList<int> { 0, 1, 2 }));
        QVERIFY(secondAt >= 20'300'000);
        // Leaves time for a wrongly repeated callback to show up as a fourth entry.
        QTest::qWait(30);
        QCOMPARE(order.size(), 3);
    }

    void destroyedHandleCancels()
    {
        const SystemClock clock;
        QtScheduler scheduler(clock);
        int fired = 0;
        auto handle = scheduler.wakeAfter(5ms, [&] { ++fired; });
        // Already due when it is reset, but the event loop has not run yet, so cancelling must
        // still win.
        auto atOnce = scheduler.wakeAfter(0us, [&] { ++fired; });
        handle.reset();
        atOnce.reset();
        QTest::qWait(30);
        QCOMPARE(fired, 0);
    }

    // Runs 1 and 2 assign a new handle and run 3 resets it, each destroying the wake-up whose
    // callback is still executing.
    void callbackMayReplaceItsOwnHandle()
    {
        const SystemClock clock;
        QtScheduler scheduler(clock);
        int fired = 0;
        std::unique_ptr<WakeUp> handle;
        // A std::function, since the lambda has to name itself to schedule the next run.
        std::function<void()> again = [&] {
            if (++fired < 3)
                handle = scheduler.wakeAfter(1ms, again);
            else
                handle.reset();
        };
        handle = scheduler.wakeAfter(1ms, again);
        QTRY_COMPARE(fired, 3);
    }

    void arithmeticSaturates()
    {
        constexpr auto max = std::numeric_limits<microseconds::rep>::max();
        constexpr auto min = std::numeric_limits<microseconds::rep>::min();
        // Converting to microseconds multiplies by 1,000,000, which would overflow here.
        QCOMPARE(saturatingMicroseconds(seconds(max)).count(), max);
        QCOMPARE(saturatingMicroseconds(seconds(min)).count(), min);
        QCOMPARE(saturatingMicroseconds(180s), microseconds(180s));
        QCOMPARE(saturatingSubtract(microseconds(min), 1us).count(), min);
        QCOMPARE(saturatingSubtract(microseconds(max), -1us).count(), max);
        // max - (-5) would be max + 5, so the result stays at max.
        QCOMPARE(
            saturatingDifference(WallTime(microseconds(max)), WallTime(microseconds(-5))).count(),
            max);
        QCOMPARE(saturatingDifference(WallTime(5s), WallTime(2s)), microseconds(3s));
        QCOMPARE(
            saturatingAdd(MonotonicTime(microseconds(max - 1)), 2us).time_since_epoch().count(),
            max);
        QCOMPARE(
            saturatingAdd(MonotonicTime(microseconds(min + 1)), -2us).time_since_epoch().count(),
            min);
    }

    // After a suspend, the Qt timers still wait for the time the machine was
    // asleep; the recheck at the resume fires what the monotonic clock says
    // is due, in the order of the moments, and leaves the rest waiting.
    void recheckFiresWhatCameDueWhileAsleep()
    {
        FakeClock clock;
        QtScheduler scheduler(clock);
        QList<int> order;
        // Due exactly at the 3 h the clock is moved by, so the boundary counts as due.
        const auto third = scheduler.wakeAfter(3h, [&] { order.append(3); });
        const auto first = scheduler.wakeAfter(1h, [&] { order.append(1); });
        const auto later = scheduler.wakeAfter(5h, [&] { order.append(5); });
        const auto second = scheduler.wakeAfter(2h, [&] { order.append(2); });
        // Would fall due between 1 and 2, so a cancelled wake-up that still fired would put -1 in
        // the list.
        auto cancelled = scheduler.wakeAfter(90min, [&] { order.append(-1); });
        cancelled.reset();
        // The machine slept 3 hours; the wall clock says nothing about it.
        clock.set(clock.now() + 3h);
        QTest::qWait(10);
        QVERIFY(order.isEmpty());
        scheduler.recheck();
        // recheck itself runs no callback; they follow from the event loop.
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, (QList<int> { 1, 2, 3 }));
        QTest::qWait(20);
        QCOMPARE(order, (QList<int> { 1, 2, 3 }));
        // A recheck with nothing due changes nothing.
        scheduler.recheck();
        QTest::qWait(10);
        QCOMPARE(order, (QList<int> { 1, 2, 3 }));
    }

    void recheckIgnoresTheWallClock()
    {
        FakeClock clock;
        QtScheduler scheduler(clock);
        int fired = 0;
        const auto handle = scheduler.wakeAfter(1h, [&] { ++fired; });
        // Far beyond the 1 h delay, so a deadline measured on wall time would fire.
        clock.stepWall(25h);
        scheduler.recheck();
        QTest::qWait(20);
        QCOMPARE(fired, 0);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
