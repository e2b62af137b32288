/*
 * Drives a MainController over fake services and checks what it shows and what it asks of the
 * platform: window title, alert trouble text, notifications and wake lock. Each test builds a
 * chain of rows, starts it with toggleChain and moves time by advancing the fake scheduler. The
 * controller's reactions are then read from its own state, from signal spies or from what the
 * fakes recorded. Application states are handed in by the tests, so a move to the background is a
 * plain call. The last test goes through QML bindings instead of calling the controller directly.
 */
#include "fakeservices.h"
#include "localesettings.h"
#include "maincontroller.h"
#include "timerrow.h"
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
    // Works on the services above, so it has to be created after them and destroyed before them.
    std::unique_ptr<MainController> state;

    // A chain of `count` rows of `seconds` each; `pauseAfter` for every row.
    void makeChain(int count, int seconds = 60, bool pauseAfter = true)
    {
        for (int i = 0; i < count; ++i) {
            TimerRow *row = state->appendRow();
            // The parameter hides the chrono type of the same name, hence the full qualification.
            row->setInitialDuration(std::chrono::seconds(seconds));
            row->setPauseAfter(pauseAfter);
        }
    }
    TimerRow *row(int index) const { return state->chain().rowAt(index); }
    // Moves the fake clock, so minutes of chain time pass without real waiting and the exact
    // moment of each check is known.
    void advance(microseconds duration) { services->scheduler.advance(duration); }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no rows, recorded calls
    // or application state carry over.
    void init()
    {
        services = std::make_unique<FakeServices>();
        state = std::make_unique<MainController>(services->chain());
    }
    void cleanup()
    {
        // The controller goes first: its destruction still switches the wake lock off, which needs
        // living services.
        state.reset();
        services.reset();
    }

    void startsFreshWithTheScreenFreeToLock()
    {
        QCOMPARE(state->listName(), u"Rudozu"_s);
        QCOMPARE(state->windowTitle(), QString());
        QCOMPARE(state->rowCount(), 0);
        QCOMPARE(state->chain().currentIndex(), -1);
        // With no rows the next index is 0 while the current one is -1, so nextIndex alone does
        // not prove that a row exists.
        QCOMPARE(state->chain().nextIndex(), 0);
        QCOMPARE(state->chain().markerIndex(), -1);
        QVERIFY(!services->wakeLock.enabled);
        // Looks at the whole call history, not just the present value: a lock taken and released
        // again during construction would fail here.
        QVERIFY(!services->wakeLock.calls.contains(true));
        // Coming to the front with nothing running leaves it off.
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(!services->wakeLock.enabled);
    }

    // The limit is tested from both sides: 24 rows leave room for one more, the 25th closes the
    // list, and removing any row opens it again.
    void canAddUpToTwentyFiveRows()
    {
        QSignalSpy changed(state.get(), &MainController::rowCountChanged);
        makeChain(24);
        QVERIFY(state->canAddTimer());
        state->addTimer();
        QVERIFY(!state->canAddTimer());
        state->removeRow(3);
        QVERIFY(state->canAddTimer());
        // 24 rows from makeChain, one from addTimer and one removal make 26 changes, one signal
        // for each.
        QCOMPARE(changed.count(), 26);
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
        // An empty name is refused: the old name stays and nothing is saved.
        state->renameList(QString());
        QCOMPARE(state->listName(), u"Morning"_s);
        QCOMPARE(saves.count(), 2);
    }

    // The title tells the task bar what goes on: the application's name
    // alone while idle, the running row's time and name, or the row that
    // waits at a step; the name stays last, where X11 looks for it.
    void windowTitleSaysWhatGoesOn()
    {
        makeChain(2);
        row(0)->rename(u"Tea"_s);
        row(1)->rename(u"Read\nslowly"_s);
        QCOMPARE(state->windowTitle(), QString());
        state->setApplicationName(u"Vuzozaz"_s);
        QCOMPARE(state->windowTitle(), u"Vuzozaz"_s);
        // Connected after the application name is set, so that change is not part of the count
        // below.
        QSignalSpy title(state.get(), &MainController::windowTitleChanged);
        state->toggleChain();
        QCOMPARE(state->windowTitle(), u"01:00 Tea \u2014 Vuzozaz"_s);
        advance(1s);
        QCOMPARE(state->windowTitle(), u"00:59 Tea \u2014 Vuzozaz"_s);
        row(0)->rename(u"Coffee"_s);
        QCOMPARE(state->windowTitle(), u"00:59 Coffee \u2014 Vuzozaz"_s);
        // Stopped by the user: nothing waits.
        state->toggleChain();
        QCOMPARE(state->windowTitle(), u"Vuzozaz"_s);
        state->setListName(u"Morning"_s);
        // The four changes are the start at 01:00, the tick to 00:59, the rename to Coffee and the
        // stop. Renaming the list adds none, since the title does not contain the list name.
        QCOMPARE(title.count(), 4);

        // The first row's pause: the second one waits, under its name.
        state->toggleChain();
        // One second of the minute was used before the stop and the row resumes where it was, so
        // 59s completes it exactly.
        advance(59s);
        QVERIFY(state->chain().isPaused());
        QCOMPARE(state->windowTitle(), u"Waiting: Read\nslowly \u2014 Vuzozaz"_s);
        row(1)->rename(u"Write"_s);
        QCOMPARE(state->windowTitle(), u"Waiting: Write \u2014 Vuzozaz"_s);
        // The shell hands the name over in the new language; the controller
        // makes its part again.
        LocaleSettings language;
        language.setLocale(AppLocale::ja);
        state->setApplicationName(u"Rudozu"_s);
        // Setting the locale and the name is not enough for the waiting text; retranslate builds
        // it again in the current language.
        state->retranslate();
        QCOMPARE(state->windowTitle(), u"\u5F85\u6A5F\u4E2D\uFF1AWrite \u2014 Rudozu"_s);
        language.setLocale(AppLocale::en);
        state->setApplicationName(u"Vuzozaz"_s);
        state->retranslate();
        // Started, the waiting ends; a reset leaves the name alone.
        state->toggleChain();
        QCOMPARE(state->windowTitle(), u"01:00 Write \u2014 Vuzozaz"_s);
        state->resetAllTimers();
        QCOMPARE(state->windowTitle(), u"Vuzozaz"_s);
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
        // The chain needs 4s, so 5s runs past its end. Titles change at 0s, 1s, 2s, 3s and 4s. At
        // 2s the first row ends and the second begins, which must give one title, "00:02 Coffee".
        // The last is empty because no application name was set.
        advance(5s);
        QCOMPARE(titles,
            (QStringList {
                u"00:02 Tea"_s, u"00:01 Tea"_s, u"00:02 Coffee"_s, u"00:01 Coffee"_s, QString() }));
    }

    void alertTroubleLastsUntilAnAlertPlays_data()
    {
        QTest::addColumn<SoundPlayer::Failure>("failure");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        QTest::newRow("no output")
            << SoundPlayer::Failure::NoOutput << u"Alerts cannot sound: no audio output"_s
            << u"アラーム音を再生できません：音声出力がありません"_s;
        QTest::newRow("file missing") << SoundPlayer::Failure::MissingFile
                                      << u"Alerts cannot sound: the sound file is missing"_s
                                      << u"アラーム音を再生できません：音声ファイルがありません"_s;
        QTest::newRow("player failed")
            << SoundPlayer::Failure::PlayerFailed
            << u"Alerts cannot sound: the sound could not be played"_s
            << u"アラーム音を再生できません：音声を再生できませんでした"_s;
    }

    void alertTroubleLastsUntilAnAlertPlays()
    {
        QFETCH(SoundPlayer::Failure, failure);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        // Three rows of 2s complete at 2s, 4s and 6s without a stop, giving three alerts: two that
        // fail and one that plays.
        makeChain(3, 2, false);
        QSignalSpy changes(state.get(), &MainController::alertTroubleChanged);
        services->sound.failure = failure;
        state->toggleChain();
        advance(2s);
        // Lets pending events run first, so that a result reported through the event loop has
        // reached the controller before the text is read.
        QCoreApplication::processEvents();
        QCOMPARE(state->alertTrouble(), english);
        // The next failure, for the same reason, changes nothing.
        advance(2s);
        QCoreApplication::processEvents();
        // The fake counts failed attempts too, which shows that the second alert was really tried
        // although the text did not change.
        QCOMPARE(services->sound.plays, 2);
        QCOMPARE(changes.count(), 1);
        // The shell has the controller's texts made again when the
        // language changes.
        LocaleSettings language;
        language.setLocale(AppLocale::ja);
        state->retranslate();
        QCOMPARE(state->alertTrouble(), japanese);
        QCOMPARE(changes.count(), 2);

        // With no failure set the third alert plays, and that success clears the text.
        services->sound.failure.reset();
        advance(2s);
        QCoreApplication::processEvents();
        QCOMPARE(state->alertTrouble(), QString());
        QCOMPARE(changes.count(), 3);
        // A change of language with nothing to tell says nothing.
        language.setLocale(AppLocale::en);
        state->retranslate();
        QCOMPARE(changes.count(), 3);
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
        // 180s less the 54.3s already run leaves 125.7s. The delay keeps the milliseconds and is
        // not rounded to the second shown in the title.
        QCOMPARE(services->notifications.pending,
            (QList<Scheduled> { { 0, u"Timer Complete"_s, u"Tea"_s, 125'700ms,
                { { u"default"_s, u"Open"_s }, { u"start-next"_s, u"Start next"_s } } } }));
        // Paused or hidden as well: still in the background, nothing
        // cancelled or scheduled again.
        state->setApplicationState(Qt::ApplicationSuspended);
        state->setApplicationState(Qt::ApplicationHidden);
        QCOMPARE(services->notifications.pending.size(), 1);
        QCOMPARE(services->notifications.scheduled.size(), 1);
        // The one call comes from first entering the background; the later background states must
        // not add another.
        QCOMPARE(services->notifications.cancelAllCount, 1);

        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(services->notifications.pending.isEmpty());
        // The row is still running, so returning to the front takes the lock again.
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
            // The full minute completes the first row, whose pause leaves the second one blinking:
            // it waits but has no completion time to announce.
            advance(60s);
            QVERIFY(row(1)->isBlinking());
        } else {
            // The second row is the last, so once its minute is over nothing follows and nothing
            // is running.
            row(1)->startTimer();
            advance(60s);
        }
        state->setApplicationState(Qt::ApplicationInactive);
        // Entering the background clears old notifications even when there is nothing to schedule.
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
        // The second row has only just started, so its delay is its whole duration.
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
        // Coming to the front is not enough by itself: while the chain waits at a step no row runs
        // and the lock stays off.
        state->setApplicationState(Qt::ApplicationActive);
        QVERIFY(!services->wakeLock.enabled);
        state->toggleChain();
        QVERIFY(services->wakeLock.enabled);
        state->resetAllTimers();
        QVERIFY(!services->wakeLock.enabled);
    }

    void goingAwaySwitchesTheWakeLockOff()
    {
        makeChain(1);
        state->toggleChain();
        QVERIFY(services->wakeLock.enabled);
        state.reset();
        QVERIFY(!services->wakeLock.enabled);
        // Twice the row's duration passes after the controller is gone. No alert may sound, so the
        // timer it had started must not fire any more.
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
                // The row object of the first row (the model's RowRole).
                readonly property var first: mainController.rows.data(mainController.rows.index(0, 0), Qt.UserRole + 1)
                readonly property string shown: first.remainingText + " " + first.timerName
                readonly property bool running: mainController.anyRunning
                function press() { mainController.toggleChain() }
                function leave() { mainController.setApplicationState(Qt.ApplicationInactive) }
            }
        )",
            QUrl());
        // The controller is a required property, so it has to be supplied at creation; setting it
        // afterwards would be too late. Declared after the engine, the view is also destroyed
        // before it.
        std::unique_ptr<QObject> view(component.createWithInitialProperties(
            { { u"mainController"_s, QVariant::fromValue(state.get()) } }));
        // Creation returns null when the QML has errors; the component's error text then becomes
        // the failure message.
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(view->property("shown").toString(), u"01:00 Timer 1"_s);
        QMetaObject::invokeMethod(view.get(), "press");
        QVERIFY(view->property("running").toBool());
        advance(1s);
        // Nothing assigns the text again: the binding has to follow the row's change signals to
        // get from 01:00 to 00:59.
        QCOMPARE(view->property("shown").toString(), u"00:59 Timer 1"_s);
        QMetaObject::invokeMethod(view.get(), "leave");
        QCOMPARE(services->notifications.pending.size(), 1);
    }
};

// Runs on a QCoreApplication, without a window system. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMainController)
#include "tst_maincontroller.moc"
