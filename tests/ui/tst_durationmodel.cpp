/*
 * Checks a duration picker against real timer rows whose clock is a fake scheduler, so minutes of
 * running time pass without waiting. Each test builds a row, may run it for a while, opens the
 * picker on it, turns the wheels and confirms. It then looks at three results together: the
 * outcome, the row's durations and how often the row asked to be saved. A successful confirm lets
 * go of the row, so a picker has to be opened again before its next use.
 */
#include "timerrow.h"
#include "durationmodel.h"
#include "fakeservices.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono;
using namespace std::chrono_literals;

class TestDurationModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;

    // Needs the services that init() made. The row works with their timers, so it must be gone
    // before cleanup() drops them; as a local of the test function it is.
    std::unique_ptr<TimerRow> makeRow(int seconds)
    {
        auto row = std::make_unique<TimerRow>(services->timers(), 1, 1);
        row->setInitialDuration(std::chrono::seconds(seconds));
        return row;
    }

private Q_SLOTS:
    void init() { services = std::make_unique<FakeServices>(); }
    void cleanup() { services.reset(); }

    void opensAtTheShownRemainingTime_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("elapsedMs"); // run, then paused
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("fresh row") << 300 << 0 << 5 << 0;
        // 300 s less 167 s leaves 133 s, which is 2 min 13 s.
        QTest::newRow("paused with 2:13 left") << 300 << 167'000 << 2 << 13;
        // 2:13.5 left shows 02:14.
        QTest::newRow("paused between seconds") << 300 << 166'500 << 2 << 14;
        // 99 * 60 + 59 = 5999 s, the most the plain wheels can show.
        QTest::newRow("largest wheel values") << 5999 << 0 << 99 << 59;
    }

    void opensAtTheShownRemainingTime()
    {
        QFETCH(int, duration);
        QFETCH(int, elapsedMs);
        QFETCH(int, minutes);
        QFETCH(int, seconds);

        const auto row = makeRow(duration);
        if (elapsedMs > 0) {
            row->startTimer();
            services->scheduler.advance(milliseconds(elapsedMs));
            // The picker refuses a running row, so the row has to be paused before open().
            row->stopTimer();
        }
        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        QCOMPARE(picker.row(), row.get());
        QCOMPARE(picker.minutes(), minutes);
        QCOMPARE(picker.seconds(), seconds);
        QCOMPARE(picker.minuteValues().size(), 100);
        // Minutes are checked through the list because a long duration adds an entry whose index
        // is not its value; on the seconds wheel index and value are the same.
        QCOMPARE(picker.minuteValues().at(picker.minuteIndex()), minutes);
        QCOMPARE(picker.secondValues().size(), 60);
        QCOMPARE(picker.secondIndex(), seconds);
    }

    void setMakesTheChosenTimeTheDurationAndSaves()
    {
        const auto row = makeRow(300);
        row->startTimer();
        services->scheduler.advance(167s);
        row->stopTimer();
        // Watches only from here on, so that nothing from the setup counts as a save.
        QSignalSpy saves(row.get(), &TimerRow::saveRequested);

        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        QCOMPARE(picker.confirm(), DurationModel::Outcome::Done);
        // No wheel was turned: the 133 s left replace the 300 s as the row's full duration.
        QCOMPARE(row->initialDuration(), 133s);
        QCOMPARE(row->remainingSeconds(), 133s);
        QCOMPARE(row->durationText(), QStringLiteral("02:13"));
        QCOMPARE(saves.count(), 1);
        QCOMPARE(picker.row(), nullptr);
    }

    void turnedWheelsGiveTheDuration()
    {
        const auto row = makeRow(180);
        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        picker.selectMinuteIndex(0);
        picker.selectSecondIndex(1);
        // The entries run from 0 to 99, so index 100 is the first one past the end, as 60 is for
        // the seconds.
        picker.selectMinuteIndex(100); // beyond the wheel: ignored
        picker.selectSecondIndex(60);
        QCOMPARE(picker.minutes(), 0);
        QCOMPARE(picker.seconds(), 1);
        QCOMPARE(picker.confirm(), DurationModel::Outcome::Done);
        QCOMPARE(row->initialDuration(), 1s);
    }

    void zeroIsRefusedAndThePickerStaysOpen()
    {
        const auto row = makeRow(5);
        row->startTimer();
        services->scheduler.advance(5s); // finished: no time left
        QCOMPARE(row->remainingSeconds(), 0s);
        QSignalSpy saves(row.get(), &TimerRow::saveRequested);

        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        QCOMPARE(picker.minutes(), 0);
        QCOMPARE(picker.seconds(), 0);
        QCOMPARE(picker.confirm(), DurationModel::Outcome::ZeroDuration);
        // A refusal keeps the row, so the user can choose again; closing then writes nothing.
        QCOMPARE(picker.row(), row.get());
        QCOMPARE(picker.minutes(), 0);
        QCOMPARE(picker.seconds(), 0);
        QCOMPARE(row->initialDuration(), 5s);
        QCOMPARE(saves.count(), 0);
        picker.close();
        QCOMPARE(row->initialDuration(), 5s);
        QCOMPARE(saves.count(), 0);
    }

    void runningRowOpensNothing()
    {
        const auto row = makeRow(60);
        row->startTimer();
        DurationModel picker;
        QVERIFY(!picker.open(row.get()));
        QCOMPARE(picker.row(), nullptr);
        QVERIFY(!picker.open(nullptr));
    }

    void rowStartedMeanwhileKeepsItsDurationsButIsSaved()
    {
        const auto row = makeRow(60);
        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        picker.selectMinuteIndex(2);
        // Started after open() accepted the row, so confirm() meets a running row: the chosen 2:00
        // is dropped, yet the outcome is Done.
        row->startTimer();
        QSignalSpy saves(row.get(), &TimerRow::saveRequested);
        QCOMPARE(picker.confirm(), DurationModel::Outcome::Done);
        QCOMPARE(row->initialDuration(), 60s);
        QVERIFY(row->isRunning());
        QCOMPARE(saves.count(), 1);
    }

    void minutesBeyondTheWheelAreKeptUntilTurned()
    {
        const auto row = makeRow(125 * 60 + 5);
        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        QCOMPARE(picker.minutes(), 125);
        // The 100 usual entries plus 125 itself, appended at index 100.
        QCOMPARE(picker.minuteValues().size(), 101);
        QCOMPARE(picker.minuteValues().last(), 125);
        QCOMPARE(picker.minuteIndex(), 100);

        // "Set" without turning keeps the duration.
        QCOMPARE(picker.confirm(), DurationModel::Outcome::Done);
        QCOMPARE(row->initialDuration(), std::chrono::seconds(125 * 60 + 5));

        QVERIFY(picker.open(row.get()));
        picker.selectMinuteIndex(99);
        QCOMPARE(picker.minutes(), 99);
        picker.confirm();
        // Only the minutes were turned; the 5 seconds stay, giving 99:05.
        QCOMPARE(row->initialDuration(), std::chrono::seconds(99 * 60 + 5));

        // The next row within the wheel's range gets the plain wheel again.
        QVERIFY(picker.open(row.get()));
        QCOMPARE(picker.minuteValues().size(), 100);
    }

    void rowGoneMeanwhileClosesQuietly()
    {
        auto row = makeRow(60);
        DurationModel picker;
        QVERIFY(picker.open(row.get()));
        // Destroys the row under the open picker, which must then report no row instead of a
        // dangling pointer.
        row.reset();
        QCOMPARE(picker.row(), nullptr);
        QCOMPARE(picker.confirm(), DurationModel::Outcome::Done);
    }
};

QTEST_GUILESS_MAIN(TestDurationModel)
#include "tst_durationmodel.moc"
