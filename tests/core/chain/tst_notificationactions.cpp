#include "fakeservices.h"
#include "localesettings.h"
#include "maincontroller.h"
#include "timerrow.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono;
using namespace std::chrono_literals;

// The buttons of the completion notification and what choosing them does to
// the chain, with the notification service as a recorder.
class TestNotificationActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<MainController> state;

    void makeChain(const QList<bool> &pauseFlags)
    {
        for (const bool pauseAfter : pauseFlags) {
            TimerRow *row = state->appendRow();
            row->setInitialDuration(60s);
            row->setPauseAfter(pauseAfter);
        }
    }
    // Starts the first row and puts the window in the background.
    void runInTheBackground()
    {
        state->toggleChain();
        services->scheduler.advance(20s);
        state->setApplicationState(Qt::ApplicationInactive);
    }
    [[nodiscard]] QStringList offered(int id) const
    {
        QStringList keys;
        for (const auto &scheduled : services->notifications.pending) {
            if (scheduled.id != id)
                continue;
            for (const NotificationAction &action : scheduled.actions)
                keys << action.key + u'=' + action.label;
        }
        return keys;
    }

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

    void offers_data()
    {
        QTest::addColumn<QList<bool>>("pauseFlags");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("step: start next") << QList { true,
            true } << false << QStringList { u"default=Open"_s, u"start-next=Start next"_s };
        QTest::newRow("no step: stop")
            << QList { false, true } << false << QStringList { u"default=Open"_s, u"stop=Stop"_s };
        QTest::newRow("last row: nothing follows")
            << QList { true } << false << QStringList { u"default=Open"_s };
        QTest::newRow("japanese") << QList { true, true } << true
                                  << QStringList { u"default=開く"_s, u"start-next=次を開始"_s };
    }
    void offers()
    {
        QFETCH(QList<bool>, pauseFlags);
        QFETCH(bool, japanese);
        QFETCH(QStringList, expected);
        LocaleSettings language;
        if (japanese)
            language.setLocale(AppLocale::ja);
        makeChain(pauseFlags);
        runInTheBackground();
        QCOMPARE(offered(0), expected);
    }

    // "Start next" starts the row that waits, as the start button would, and
    // does not ask for the window. Used once, it is spent.
    void startNextStartsTheWaitingRow()
    {
        makeChain({ true, true, true });
        QSignalSpy raise(state.get(), &MainController::raiseRequested);
        runInTheBackground();
        services->scheduler.advance(40s);
        QVERIFY(state->chain().isPaused());
        services->notifications.invoke(0, u"start-next"_s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, true, false }));
        QVERIFY(!state->chain().rowAt(1)->isBlinking());
        QCOMPARE(raise.count(), 0);

        // The same answer again, and after row 2 waits in turn: nothing.
        services->scheduler.advance(60s);
        QVERIFY(state->chain().isPaused());
        services->notifications.invoke(0, u"start-next"_s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false, false }));
        QCOMPARE(state->chain().currentIndex(), 1);
    }

    void stopPausesTheRowThatWentOn()
    {
        makeChain({ false, true });
        runInTheBackground();
        services->scheduler.advance(45s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, true }));
        services->notifications.invoke(0, u"stop"_s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false }));
        QCOMPARE(state->chain().rowAt(1)->remainingSeconds(), 55s);
        services->notifications.invoke(0, u"stop"_s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false }));
    }

    void clickAsksForTheWindow()
    {
        makeChain({ true, true });
        QSignalSpy raise(state.get(), &MainController::raiseRequested);
        runInTheBackground();
        services->scheduler.advance(40s);
        services->notifications.invoke(0, u"default"_s);
        QCOMPARE(raise.count(), 1);
        QVERIFY(state->chain().isPaused());
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false }));
    }

    // With the window in the background from start to end, every completion
    // has its notification, whoever started the row: the window, the chain,
    // or "Start next". Each is taken back once the chain has moved past what
    // it offers, so that only the latest stays.
    void everyCompletionInTheBackground()
    {
        using Scheduled = RecordingNotificationService::Scheduled;
        makeChain({ false, true, false });
        for (int i = 0; i < 3; ++i)
            state->chain().rowAt(i)->rename(QStringList { u"Tea"_s, u"Walk"_s, u"Read"_s }.at(i));
        auto &notifications = services->notifications;
        const NotificationAction open { u"default"_s, u"Open"_s };
        state->toggleChain();
        state->setApplicationState(Qt::ApplicationInactive);
        QCOMPARE(notifications.pending,
            (QList<Scheduled> {
                { 0, u"Timer Complete"_s, u"Tea"_s, 60s, { open, { u"stop"_s, u"Stop"_s } } } }));

        // The chain goes on by itself: the next row has its own.
        services->scheduler.advance(60s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, true, false }));
        QCOMPARE(notifications.scheduled.size(), 2);
        QCOMPARE(notifications.scheduled.at(1),
            (Scheduled { 1, u"Timer Complete"_s, u"Walk"_s, 60s,
                { open, { u"start-next"_s, u"Start next"_s } } }));
        QVERIFY(notifications.cancelled.isEmpty());

        // It waits at the step: "Stop" of the first would now start a row.
        services->scheduler.advance(60s);
        QVERIFY(state->chain().isPaused());
        QCOMPARE(notifications.cancelled, QList<int> { 0 });
        QCOMPARE(notifications.pending.size(), 1);
        QCOMPARE(notifications.pending.at(0).id, 1);

        // Started from the notification: the last row says the list ends.
        notifications.invoke(1, u"start-next"_s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, false, true }));
        QCOMPARE(notifications.scheduled.size(), 3);
        QCOMPARE(notifications.scheduled.at(2),
            (Scheduled { 2, u"Timer Complete"_s, u"Read\nList finished"_s, 60s, { open } }));
        services->scheduler.advance(60s);
        QVERIFY(!state->anyRunning());
        QCOMPARE(notifications.cancelled, (QList<int> { 0, 1 }));
        QCOMPARE(notifications.pending.size(), 1);
        QCOMPARE(notifications.pending.at(0).id, 2);
        QCOMPARE(notifications.scheduled.size(), 3);

        // Coming back takes everything away.
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(notifications.pending.isEmpty());
    }

    void lastRowInJapanese()
    {
        LocaleSettings language;
        language.setLocale(AppLocale::ja);
        makeChain({ true });
        runInTheBackground();
        QCOMPARE(services->notifications.pending.at(0).body, u"タイマー 1\nリストが終了しました"_s);
    }

    // What the chain does in the background besides completing takes back
    // the notifications that no longer fit it.
    void takenBackWhenTheyNoLongerFit_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("cancelled");
        QTest::addColumn<QList<int>>("pending");
        // The row that went on is paused: its completion will not come.
        QTest::newRow("stop from the notification")
            << u"stop"_s << QList<int> { 1 } << QList<int> { 0 };
        QTest::newRow("reset") << u"reset"_s << QList<int> { 0, 1 } << QList<int> {};
        QTest::newRow("rows replaced") << u"clear"_s << QList<int> { 0, 1 } << QList<int> {};
    }
    void takenBackWhenTheyNoLongerFit()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, cancelled);
        QFETCH(QList<int>, pending);
        makeChain({ false, false, true });
        runInTheBackground();
        services->scheduler.advance(45s);
        QCOMPARE(state->runningFlags(), (QList<bool> { false, true, false }));
        if (change == u"stop")
            services->notifications.invoke(0, u"stop"_s);
        else if (change == u"reset")
            state->resetAllTimers();
        else
            state->clearRows();
        QList<int> taken = services->notifications.cancelled;
        std::sort(taken.begin(), taken.end());
        QCOMPARE(taken, cancelled);
        QList<int> left;
        for (const auto &scheduled : std::as_const(services->notifications.pending))
            left << scheduled.id;
        QCOMPARE(left, pending);
        // Nothing new was scheduled meanwhile.
        QCOMPARE(services->notifications.scheduled.size(), 2);
    }

    // Answers that do not belong to the chain as it stands change nothing.
    void strayAnswers_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("id never sent") << u"waiting"_s << 5 << u"start-next"_s;
        QTest::newRow("key not offered") << u"waiting"_s << 0 << u"stop"_s;
        QTest::newRow("unknown key") << u"waiting"_s << 0 << u"launch"_s;
        QTest::newRow("before the row completed") << u"running"_s << 0 << u"start-next"_s;
        QTest::newRow("after the window came back") << u"active"_s << 0 << u"start-next"_s;
        QTest::newRow("after the row was removed") << u"removed"_s << 0 << u"start-next"_s;
        QTest::newRow("after a reset") << u"reset"_s << 0 << u"start-next"_s;
    }
    void strayAnswers()
    {
        QFETCH(QString, situation);
        QFETCH(int, id);
        QFETCH(QString, key);
        makeChain({ true, true, true });
        runInTheBackground();
        if (situation != u"running")
            services->scheduler.advance(40s);
        if (situation == u"active")
            state->setApplicationState(Qt::ApplicationActive);
        if (situation == u"removed")
            state->removeRow(0);
        if (situation == u"reset")
            state->resetAllTimers();
        const QList<bool> flags = state->runningFlags();
        const int current = state->chain().currentIndex();
        const bool waiting = state->chain().isPaused();
        const seconds left = state->chain().rowAt(0)->remainingSeconds();
        services->notifications.invoke(id, key);
        QCOMPARE(state->runningFlags(), flags);
        QCOMPARE(state->chain().currentIndex(), current);
        QCOMPARE(state->chain().isPaused(), waiting);
        QCOMPARE(state->chain().rowAt(0)->remainingSeconds(), left);
    }
};

QTEST_GUILESS_MAIN(TestNotificationActions)
#include "tst_notificationactions.moc"
