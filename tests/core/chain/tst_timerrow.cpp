/*
 * Drives one timer row at a time through virtual time and checks what it shows, which signals it
 * sends, what it asks to save and what it takes from JSON. A test makes its row on the fake
 * services that init() has just built, moves the clock only with the fake scheduler's advance(),
 * and then compares values and signal counts. Spies are attached after the row is made, so they
 * count what the test body causes. Rows are locals of their tests and are therefore gone before
 * cleanup() drops the services.
 */
#include "timerrow.h"
#include "fakeservices.h"
#include "timerlist.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

// The table of the fromJson test has a json column, and QTest stores and fetches columns by their
// meta type.
Q_DECLARE_METATYPE(json)

class TestTimerRow : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;

    std::unique_ptr<TimerRow> makeRow(int number = 1)
    {
        // One number serves for both arguments. The default name carries it, so makeRow(3) gives
        // "Timer 3".
        return std::make_unique<TimerRow>(services->timers(), number, number);
    }

private Q_SLOTS:
    // Runs before each test and each table row, so virtual time and the count of played sounds
    // begin anew.
    void init() { services = std::make_unique<FakeServices>(); }
    void cleanup() { services.reset(); }

    void newRowIsNamedAfterItsPosition()
    {
        // A number other than the default 1, so that a fixed name would be noticed.
        const auto row = makeRow(3);
        QCOMPARE(row->timerName(), u"Timer 3"_s);
        QVERIFY(row->pauseAfter());
        QVERIFY(!row->isBlinking());
        QCOMPARE(row->remainingSeconds(), 180s);
        QCOMPARE(row->remainingText(), u"03:00"_s);
        QCOMPARE(row->durationText(), u"03:00"_s);
    }

    void countsDownShowingRoundedUpSeconds()
    {
        const auto row = makeRow();
        QSignalSpy remaining(row.get(), &TimerRow::remainingSecondsChanged);
        QSignalSpy completed(row.get(), &TimerRow::completed);
        row->startTimer();
        QCOMPARE(row->remainingText(), u"03:00"_s);
        services->scheduler.advance(1s);
        QCOMPARE(row->remainingText(), u"02:59"_s);
        // 1 s + 178 s leaves one second of the 180: the row still shows 00:01 and must not have
        // completed yet.
        services->scheduler.advance(178s);
        QCOMPARE(row->remainingText(), u"00:01"_s);
        QCOMPARE(completed.count(), 0);
        services->scheduler.advance(1s);
        QCOMPARE(row->remainingText(), u"00:00"_s);
        QCOMPARE(completed.count(), 1);
        QVERIFY(!row->isRunning());
        // One change per shown second, nothing in between.
        QCOMPARE(remaining.count(), 180);
    }

    void startReportsAndEndsTheBlinking()
    {
        const auto row = makeRow();
        QSignalSpy started(row.get(), &TimerRow::started);
        row->startBlinking();
        QVERIFY(row->isBlinking());
        row->startTimer();
        QVERIFY(!row->isBlinking());
        QVERIFY(row->isRunning());
        QCOMPARE(started.count(), 1);
    }

    void finishedRowStartsFromItsSetDuration()
    {
        const auto row = makeRow();
        row->setInitialDuration(5s);
        row->startTimer();
        services->scheduler.advance(5s);
        QCOMPARE(row->remainingSeconds(), 0s);
        // At zero there is nothing left to count, so the start takes the set 5 s again. The check
        // uses remainingTime(), because remainingSeconds() rounds up and would show 5 for 4.2 s as
        // well.
        row->startTimer();
        QCOMPARE(row->remainingTime(), std::chrono::microseconds(5s));
    }

    void resetReportsAStopOnlyWhenRunning()
    {
        const auto row = makeRow();
        QSignalSpy stopped(row.get(), &TimerRow::stopped);
        row->startBlinking();
        // The row only blinks here, so the reset ends the blinking but has no run to report as
        // stopped.
        row->resetTimer();
        QVERIFY(!row->isBlinking());
        QCOMPARE(stopped.count(), 0);

        row->startTimer();
        services->scheduler.advance(10s);
        row->resetTimer();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!row->isRunning());
        QCOMPARE(row->remainingSeconds(), 180s);
        // An hour is far beyond the 180 s: a countdown left behind in the scheduler by the reset
        // would sound its alert here.
        services->scheduler.advance(1h);
        QCOMPARE(services->sound.plays, 0);
    }

    void changesThatAreSaved()
    {
        const auto row = makeRow();
        QSignalSpy saves(row.get(), &TimerRow::saveRequested);
        row->rename(u"Tea"_s);
        QCOMPARE(row->timerName(), u"Tea"_s);
        QCOMPARE(saves.count(), 1);
        row->setPauseAfter(false);
        QCOMPARE(saves.count(), 2);
        row->setInitialDuration(150s);
        QCOMPARE(row->durationText(), u"02:30"_s);
        QCOMPARE(saves.count(), 3);
        // Starting, stopping, completing and resetting save nothing.
        row->startTimer();
        row->stopTimer();
        row->startTimer();
        // No time passed before the stop above, so the full 150 s are needed to complete the row.
        services->scheduler.advance(150s);
        row->resetTimer();
        QCOMPARE(saves.count(), 3);
    }

    void runningRowKeepsItsDurationAndSavesNothing()
    {
        const auto row = makeRow();
        QSignalSpy saves(row.get(), &TimerRow::saveRequested);
        row->startTimer();
        services->scheduler.advance(2s);
        // Refused as a whole while the row runs: the set duration, the time left and the saved
        // state all stay.
        row->setInitialDuration(30s);
        QCOMPARE(row->initialDuration(), 180s);
        QCOMPARE(row->remainingSeconds(), 178s);
        QVERIFY(row->isRunning());
        QCOMPARE(saves.count(), 0);
        // The pause flag and the name may change while it runs.
        row->setPauseAfter(false);
        QCOMPARE(saves.count(), 1);
        QVERIFY(row->isRunning());
    }

    void writesItsSetDurationInMemberOrder()
    {
        const auto row = makeRow();
        row->setInitialDuration(125s);
        row->startTimer();
        services->scheduler.advance(87'600ms);
        row->stopTimer();
        // After 87.6 s of the 125 s only 37.4 s are left, yet the set 125 is written. Comparing
        // the dumped text also fixes the order of the members, which ordered_json keeps.
        QCOMPARE(row->toJson().dump(), R"({"duration":125,"step":true,"name":"Timer 1"})");
    }

    void fromJsonAppliesWhatItCouldRead_data()
    {
        // The last three columns hold the row's state after the call, even where it throws. They
        // show that duration, step and name are applied in this order, whatever their order in the
        // document, and that reading ends at the first one that fails.
        QTest::addColumn<json>("entry");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("pauseAfter");
        QTest::addColumn<QString>("name");

        // The row starts as {180, true, "Timer 1"}.
        QTest::newRow("complete") << json::parse(
            R"({"duration": 90, "step": false, "name": "タイマー"})")
                                  << false << 90 << false << u"タイマー"_s;
        QTest::newRow("other members ignored")
            << json::parse(R"({"name": "Tea", "extra": 1, "step": false, "duration": 0})") << false
            << 0 << false << u"Tea"_s;
        QTest::newRow("negative duration")
            << json::parse(R"({"duration": -5, "step": true, "name": "x"})") << false << -5 << true
            << u"x"_s;
        // The parser makes 180.0 a floating-point number, which is not taken for a whole one. As
        // 180 is also the default, the unchanged step and name show that reading ended here.
        QTest::newRow("duration with a fraction")
            << json::parse(R"({"duration": 180.0, "step": false, "name": "x"})") << true << 180
            << true << u"Timer 1"_s;
        QTest::newRow("duration as text")
            << json::parse(R"({"duration": "90", "step": false, "name": "x"})") << true << 180
            << true << u"Timer 1"_s;
        // This is 2^64 - 1, which the parser still keeps as an unsigned integer, so a check of the
        // type alone would let it pass.
        QTest::newRow("duration too large")
            << json::parse(R"({"duration": 18446744073709551615, "step": false, "name": "x"})")
            << true << 180 << true << u"Timer 1"_s;
        // The values stand in the right order but have no member names, so none of them is
        // applied.
        QTest::newRow("not an object")
            << json::parse(R"([90, false, "x"])") << true << 180 << true << u"Timer 1"_s;
        QTest::newRow("step missing") << json::parse(R"({"duration": 90, "name": "x"})") << true
                                      << 90 << true << u"Timer 1"_s;
        QTest::newRow("step null") << json::parse(R"({"duration": 90, "step": null, "name": "x"})")
                                   << true << 90 << true << u"Timer 1"_s;
        QTest::newRow("name missing") << json::parse(R"({"duration": 90, "step": false})") << true
                                      << 90 << false << u"Timer 1"_s;
        QTest::newRow("name a number")
            << json::parse(R"({"duration": 90, "step": false, "name": 7})") << true << 90 << false
            << u"Timer 1"_s;
    }
    void fromJsonAppliesWhatItCouldRead()
    {
        QFETCH(json, entry);
        QFETCH(bool, throws);
        QFETCH(int, duration);
        QFETCH(bool, pauseAfter);
        QFETCH(QString, name);

        const auto row = makeRow();
        QSignalSpy saves(row.get(), &TimerRow::saveRequested);
        bool threw = false;
        // FormatError is the one exception expected. Another type would not be caught here and the
        // test would not pass.
        try {
            row->fromJson(entry);
        } catch (const FormatError &) {
            threw = true;
        }
        QCOMPARE(threw, throws);
        QCOMPARE(row->initialDuration(), std::chrono::seconds(duration));
        // The set duration may be negative, but the time left ends at zero: -5 is kept as -5 and
        // shown as 0 s.
        QCOMPARE(row->remainingSeconds(), std::chrono::seconds(std::max(duration, 0)));
        QCOMPARE(row->pauseAfter(), pauseAfter);
        QCOMPARE(row->timerName(), name);
        // A complete read asks for one save, not one per member. A failed read asks for none, even
        // if it has already changed the duration.
        QCOMPARE(saves.count(), throws ? 0 : 1);
    }

    void fromJsonStopsARunningRow()
    {
        const auto row = makeRow();
        QSignalSpy stopped(row.get(), &TimerRow::stopped);
        row->startTimer();
        services->scheduler.advance(3s);
        row->fromJson(json::parse(R"({"duration": 60, "step": true, "name": "x"})"));
        QVERIFY(!row->isRunning());
        QCOMPARE(row->remainingSeconds(), 60s);
        QCOMPARE(row->initialDuration(), 60s);
        QCOMPARE(stopped.count(), 1);
        // Two minutes are longer than the 60 s just read, so a row counting them down would have
        // sounded its alert.
        services->scheduler.advance(2min);
        QCOMPARE(services->sound.plays, 0);
    }

    void retiredRowStaysInert()
    {
        const auto row = makeRow();
        QSignalSpy completed(row.get(), &TimerRow::completed);
        row->setInitialDuration(1s);
        row->startTimer();
        row->retire();
        // Retiring has to end the countdown under way and also make this later start do nothing.
        // The 5 s below would complete the 1 s row in either case.
        row->startTimer();
        services->scheduler.advance(5s);
        QCOMPARE(completed.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTimerRow)
#include "tst_timerrow.moc"
