#include "timerrow.h"
#include "fakeservices.h"
#include "timerchain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono;
using namespace std::chrono_literals;

// The chain on its own, without the screen: the one-running-row rule and the
// life of its rows. The chain's course as the screen drives it is in
// tst_maincontroller.
class TestTimerChain : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TimerChain> chain;

private Q_SLOTS:
    void init()
    {
        services = std::make_unique<FakeServices>();
        chain = std::make_unique<TimerChain>(services->timers());
    }
    void cleanup()
    {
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
        QCOMPARE(a->remainingSeconds(), 175s);
        QVERIFY(b->isRunning());
        QCOMPARE(chain->currentIndex(), 1);
        QCOMPARE(chain->runningRow(), b);

        // A paused or finished row is not stopped again.
        b->stopTimer();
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
        chain->removeRow(0);
        QCOMPARE(chain->currentIndex(), -1);
        QCOMPARE(chain->runningRow(), nullptr);
        QVERIFY(!chain->anyRunning());
        services->scheduler.advance(5min);
        QCOMPARE(services->sound.plays, 0);

        // A row added after another went away never gets a key seen before.
        const int gone = chain->appendRow()->key();
        chain->appendRow();
        chain->removeRow(0);
        chain->appendRow();
        const QList<int> keys = chain->timerKeys();
        QCOMPARE(keys.size(), 2);
        QVERIFY(keys.at(0) != keys.at(1));
        QVERIFY(!keys.contains(gone));
    }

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
        // The step flags of the three rows, as "yyn".
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("completed");
        // The row that runs afterwards, with the time it has left, or -1.
        QTest::addColumn<int>("runningRow");
        QTest::addColumn<qint64>("leftSeconds");
        QTest::addColumn<int>("blinkingRow");

        QTest::newRow("across two deadlines, a step after the second")
            << qint64(600) << QStringLiteral("nyn") << QList<int> { 0, 1 } << -1 << qint64(0) << 2;
        QTest::newRow("across every deadline") << qint64(600) << QStringLiteral("nnn")
                                               << QList<int> { 0, 1, 2 } << -1 << qint64(0) << -1;
        QTest::newRow("across one deadline")
            << qint64(100) << QStringLiteral("nnn") << QList<int> { 0 } << 1 << qint64(50) << -1;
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
            row->setStep(steps.at(i) == QLatin1Char('y'));
            connect(row, &TimerRow::completed, this, [&order, &deadlines, row, i] {
                order.append(i);
                deadlines.append(*row->lastDeadline());
            });
        }
        const MonotonicTime started = services->clock.monotonicNow();
        chain->toggleChain();
        services->scheduler.advance(30s);
        services->scheduler.suspend(seconds(sleepSeconds));
        QVERIFY(order.isEmpty());
        services->scheduler.recheck();
        services->scheduler.runDue();

        QCOMPARE(order, completed);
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
        for (int i = 0; i < chain->rowCount(); ++i)
            QCOMPARE(chain->rowAt(i)->isBlinking(), i == blinkingRow);
        QCOMPARE(chain->isWaitingForStart(), blinkingRow >= 0);

        // What runs on completes at its own deadline, with an alert of its own.
        if (running) {
            services->scheduler.advance(seconds(leftSeconds));
            QCOMPARE(order.size(), completed.size() + 1);
            QCOMPARE(services->sound.plays, 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestTimerChain)
#include "tst_timerchain.moc"
