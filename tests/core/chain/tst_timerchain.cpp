#include "countdowntimerwidgetstate.h"
#include "fakeservices.h"
#include "timerchain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// The chain on its own, without the screen: the one-running-row rule and the
// life of its rows. The chain's course as the screen drives it is in
// tst_mainwidgetstate.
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
        CountdownTimerWidgetState *a = chain->appendRow();
        CountdownTimerWidgetState *b = chain->appendRow();
        QSignalSpy aStopped(a, &CountdownTimerWidgetState::stopped);
        QSignalSpy bStopped(b, &CountdownTimerWidgetState::stopped);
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
        CountdownTimerWidgetState *a = chain->appendRow();
        chain->appendRow();
        a->startTimer();
        chain->onRemove(1);
        QCOMPARE(chain->currentIndex(), 0);
        QCOMPARE(chain->runningRow(), a);
        chain->onRemove(0);
        QCOMPARE(chain->currentIndex(), -1);
        QCOMPARE(chain->runningRow(), nullptr);
        QVERIFY(!chain->anyRunning());
        services->scheduler.advance(5min);
        QCOMPARE(services->sound.plays, 0);
    }

    void rowsWithoutAChainRunOnTheirOwn()
    {
        CountdownTimerWidgetState a(services->timers(), 1);
        CountdownTimerWidgetState b(services->timers(), 2);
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
};

QTEST_GUILESS_MAIN(TestTimerChain)
#include "tst_timerchain.moc"
