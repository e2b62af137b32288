#include "clock.h"

#include <QDateTime>
#include <QTest>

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
        const auto now = duration_cast<milliseconds>(SystemClock().now().time_since_epoch());
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(now.count() >= before && now.count() <= after);
    }

    void wakeUpsComeOnceNotEarlyAndInOrder()
    {
        QtScheduler scheduler;
        QList<int> order;
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 secondAt = 0;
        const auto second = scheduler.wakeAfter(20'300us, [&] {
            order.append(2);
            secondAt = elapsed.nsecsElapsed();
        });
        const auto first = scheduler.wakeAfter(5ms, [&] { order.append(1); });
        const auto now = scheduler.wakeAfter(-1s, [&] { order.append(0); });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, (QList<int> { 0, 1, 2 }));
        QVERIFY(secondAt >= 20'300'000);
        QTest::qWait(30);
        QCOMPARE(order.size(), 3);
    }

    void destroyedHandleCancels()
    {
        QtScheduler scheduler;
        int fired = 0;
        auto handle = scheduler.wakeAfter(5ms, [&] { ++fired; });
        auto atOnce = scheduler.wakeAfter(0us, [&] { ++fired; });
        handle.reset();
        atOnce.reset();
        QTest::qWait(30);
        QCOMPARE(fired, 0);
    }

    void callbackMayReplaceItsOwnHandle()
    {
        QtScheduler scheduler;
        int fired = 0;
        std::unique_ptr<WakeUp> handle;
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
        QCOMPARE(saturatingMicroseconds(seconds(max)).count(), max);
        QCOMPARE(saturatingMicroseconds(seconds(min)).count(), min);
        QCOMPARE(saturatingMicroseconds(180s), microseconds(180s));
        QCOMPARE(saturatingSubtract(microseconds(min), 1us).count(), min);
        QCOMPARE(saturatingSubtract(microseconds(max), -1us).count(), max);
        QCOMPARE(
            saturatingDifference(WallTime(microseconds(max)), WallTime(microseconds(-5))).count(),
            max);
        QCOMPARE(saturatingDifference(WallTime(5s), WallTime(2s)), microseconds(3s));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
