/*
 * Checks the total and the end time shown for a chain of timers, first as plain calculations, then
 * as text from a live chain. The calculation tests call computeChainTotals and formatEndTime
 * directly with rows of data. The others put rows on a TimerChain built on fake services, attach a
 * ChainSummary and move time with the fake scheduler, so hours pass at once and the expected
 * minutes are exact. Each test, and each of its data rows, begins with a new chain at
 * 18:00:00.250.
 */
#include "chainsummary.h"
#include "fakeservices.h"
#include "localesettings.h"
#include "timerchain.h"
#include "timerrow.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// 18:00:00.250 UTC on 14 November 2023.
const WallTime evening = WallTime(sys_days(2023y / 11 / 14).time_since_epoch() + 18h + 250ms);

// A fixed zone, handed to setZoneSource as a function, keeps the expected times independent of the
// machine's own zone.
QTimeZone utc()
{
    return QTimeZone(QByteArrayLiteral("UTC"));
}

} // namespace

Q_DECLARE_METATYPE(std::vector<ChainRowTime>)
Q_DECLARE_METATYPE(ChainPosition)

// Something done to the chain.
using Action = std::function<void(TimerChain &)>;
// Lets a data column hold a function, so that each data row brings its own step to run on the
// chain.
Q_DECLARE_METATYPE(Action)

class TestChainTotals : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TimerChain> chain;

    // Appends a row through the chain. With pauseAfter left at true the chain stops and waits when
    // the row completes; with false it runs straight into the next row.
    TimerRow *addRow(seconds duration, bool pauseAfter = true)
    {
        TimerRow *row = chain->appendRow();
        row->setInitialDuration(duration);
        row->setPauseAfter(pauseAfter);
        return row;
    }

private Q_SLOTS:
    void init()
    {
        services = std::make_unique<FakeServices>();
        // The clock is set before the chain exists, so nothing in the chain has seen another time.
        services->clock.set(evening);
        chain = std::make_unique<TimerChain>(services->timers());
    }
    void cleanup()
    {
        // The chain goes first, because it was built on the timers that the services hold.
        chain.reset();
        services.reset();
    }

    void totals_data()
    {
        QTest::addColumn<std::vector<ChainRowTime>>("rows");
        QTest::addColumn<ChainPosition>("position");
        QTest::addColumn<qint64>("remaining");
        // Microseconds after `evening`, or -1 for no end.
        QTest::addColumn<qint64>("endsAfter");

        // The first value is the row's full duration, the second the time it has left; `full`
        // makes a row that has not begun to count.
        const auto row = [](seconds duration, microseconds remaining) {
            return ChainRowTime { duration, remaining };
        };
        const auto full = [](seconds duration) { return ChainRowTime { duration, duration }; };
        const std::vector<ChainRowTime> three { full(60s), full(120s), full(180s) };

        QTest::newRow("empty list")
            << std::vector<ChainRowTime> {} << ChainPosition {} << 0ll << -1ll;
        QTest::newRow("all idle") << three << ChainPosition {} << 360ll << -1ll;
        // 42.3 + 120 + 180 s is 342.3 s. The total is rounded up to 343 whole seconds, while the
        // end keeps the exact 342,300,000 microseconds.
        QTest::newRow("running first")
            << std::vector { row(60s, 42'300ms), full(120s), full(180s) }
            << ChainPosition { 0, true, false } << 343ll << qint64(342'300'000);
        // The completed row adds nothing: 100.5 + 180 s is 280.5 s, shown as 281.
        QTest::newRow("running middle")
            << std::vector { row(60s, 0s), row(120s, 100'500ms), full(180s) }
            << ChainPosition { 1, true, false } << 281ll << qint64(280'500'000);
        // One millisecond left still counts as a full second, so the total does not reach zero
        // before the chain does.
        QTest::newRow("running last") << std::vector { row(60s, 0s), row(120s, 0s), row(180s, 1ms) }
                                      << ChainPosition { 2, true, false } << 1ll << 1'000ll;
        // A paused row counts with what it has left, 30 + 180 s, but there is no end time while
        // nothing runs.
        QTest::newRow("paused middle") << std::vector { row(60s, 0s), row(120s, 30s), full(180s) }
                                       << ChainPosition { 1, false, false } << 210ll << -1ll;
        // Row 1 finished, row 2 blinks: the rest counts in full, no end.
        QTest::newRow("waiting at a step") << std::vector { row(60s, 0s), full(120s), full(180s) }
                                           << ChainPosition { 0, false, true } << 300ll << -1ll;
        // While waiting, the row at the position is left out even when it is back at its full 60
        // s: 120 + 180 s is 300.
        QTest::newRow("waiting, the finished row reset")
            << std::vector { full(60s), full(120s), full(180s) } << ChainPosition { 0, false, true }
            << 300ll << -1ll;
        QTest::newRow("finished chain")
            << std::vector { row(60s, 0s), row(120s, 0s), row(180s, 0s) }
            << ChainPosition { 2, false, false } << 0ll << -1ll;
        // A row started by hand: the rows above it are behind the chain.
        QTest::newRow("started third by hand")
            << std::vector { full(60s), full(120s), row(180s, 180s), full(30s) }
            << ChainPosition { 2, true, false } << 210ll << qint64(210'000'000);
        // An end of 0 differs from -1 here: the running row has nothing left, so the chain has an
        // end, and it is `evening` itself.
        QTest::newRow("zero durations") << std::vector { full(0s), row(0s, 0s), full(0s) }
                                        << ChainPosition { 1, true, false } << 0ll << 0ll;
        // 6000 + 5999 + 18000 s is 29999 s; neither a long row nor a long sum is capped.
        QTest::newRow("over 99 minutes")
            << std::vector { full(100min), full(99min + 59s), full(5h) } << ChainPosition {}
            << qint64(100 * 60 + 99 * 60 + 59 + 5 * 3600) << -1ll;
        // Index 7 lies past the three rows, so it is treated like having no position: 60 + 120 +
        // 180 s.
        QTest::newRow("position beyond the rows counts all")
            << three << ChainPosition { 7, false, false } << 360ll << -1ll;
    }
    void totals()
    {
        QFETCH(std::vector<ChainRowTime>, rows);
        QFETCH(ChainPosition, position);
        QFETCH(qint64, remaining);
        QFETCH(qint64, endsAfter);
        const ChainTotals totals = computeChainTotals(rows, position, evening);
        QCOMPARE(totals.remaining.count(), remaining);
        QCOMPARE(totals.waiting, position.waiting);
        // A negative column value asks for an empty optional, so an end time that should not be
        // there fails the test.
        if (endsAfter < 0)
            QVERIFY(!totals.endsAt);
        else
            QCOMPARE(totals.endsAt, std::optional(evening + microseconds(endsAfter)));
    }

    // Durations that stored data may carry do not overflow the end.
    void farEndSaturates()
    {
        // Adding the two rows, or adding even one of them to `evening`, would leave the range of
        // the type; the end must stop at the largest wall time instead of wrapping round to an
        // early one.
        const std::vector<ChainRowTime> rows { { seconds::max(), microseconds::max() },
            { seconds::max(), microseconds::max() } };
        const ChainTotals totals = computeChainTotals(rows, { 0, true, false }, evening);
        QCOMPARE(totals.endsAt, std::optional(WallTime::max()));
    }

    void endTimeFormat_data()
    {
        QTest::addColumn<qint64>("afterEvening");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        const qint64 minute = 60'000'000;
        QTest::newRow("24 hours") << 42 * minute << QByteArray("UTC") << u"en_GB"_s << u"18:42"_s;
        QTest::newRow("12 hours") << 42 * minute << QByteArray("UTC") << u"en_US"_s << u"6:42 PM"_s;
        QTest::newRow("japanese") << 42 * minute << QByteArray("UTC") << u"ja_JP"_s << u"18:42"_s;
        // Seconds are cut, not rounded: the clock shows 18:42 until 18:43.
        QTest::newRow("within the minute")
            << (42 * minute + 59'000'000) << QByteArray("UTC") << u"en_GB"_s << u"18:42"_s;
        // 18:00 plus 6 h 15 min is 00:15 on the next day; the text carries the time alone, without
        // a date.
        QTest::newRow("across midnight")
            << (6 * 60 + 15) * minute << QByteArray("UTC") << u"en_GB"_s << u"00:15"_s;
        QTest::newRow("across midnight, 12 hours")
            << (6 * 60 + 15) * minute << QByteArray("UTC") << u"en_US"_s << u"12:15 AM"_s;
        // Tokyo is nine hours ahead of UTC, so 18:42 becomes 3:42, which the Japanese format
        // writes without a leading zero.
        QTest::newRow("other zone")
            << 42 * minute << QByteArray("Asia/Tokyo") << u"ja_JP"_s << u"3:42"_s;
    }
    void endTimeFormat()
    {
        QFETCH(qint64, afterEvening);
        QFETCH(QByteArray, zone);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const QTimeZone tz(zone);
        // Stops here when the system does not know the zone, rather than failing later with a
        // puzzling time.
        QVERIFY(tz.isValid());
        QCOMPARE(
            formatEndTime(evening + microseconds(afterEvening), tz, QLocale(locale)), expected);
    }

    // The line follows the chain through its course, in English and
    // Japanese; the end crosses midnight.
    void summaryFollowsTheChain()
    {
        // 240 + 150 + 100 minutes make the 490:00 expected below; the minutes run on past 60
        // instead of turning into hours. Only the second row goes on without a stop.
        addRow(4h);
        addRow(2h + 30min, false);
        addRow(100min);
        ChainSummary summary(*chain, services->clock);
        summary.setZoneSource(utc);
        summary.setLocaleSource([] { return QLocale(u"en_GB"_s); });
        QCOMPARE(summary.totalText(), u"Total 490:00"_s);
        QCOMPARE(summary.endText(), QString());

        chain->toggleChain();
        QCOMPARE(summary.totalText(), u"Total 490:00"_s);
        // 18:00:00.25 + 8 h 10 min.
        QCOMPARE(summary.endText(), u"Ends 02:10"_s);
        services->scheduler.advance(4h);
        // The first row completed; its step holds the second one.
        QVERIFY(chain->isPaused());
        QCOMPARE(summary.totalText(), u"Total 250:00"_s);
        QCOMPARE(summary.endText(), u"+ waiting"_s);

        // The controller refreshes the summary when the language changes.
        LocaleSettings language;
        // `language` is not handed to the summary. The new words reach it through refresh(), which
        // makes the texts again, while the time format still comes from the locale source set
        // above.
        language.setLocale(AppLocale::ja);
        summary.refresh();
        QCOMPARE(summary.totalText(), u"合計 250:00"_s);
        QCOMPARE(summary.endText(), u"+ 待機中"_s);

        // Ten minutes of waiting move the end but not the total: the start is now at 22:10, and
        // 250 minutes later it is 02:20.
        services->scheduler.advance(10min);
        chain->toggleChain();
        QCOMPARE(summary.endText(), u"終了予定 02:20"_s);
        // The second row runs into the third without a step.
        services->scheduler.advance(2h + 30min + 90s);
        // The third row is 90 s into its 100 minutes, which leaves 98:30. The end is still 02:20,
        // because no time was lost between the rows.
        QCOMPARE(chain->currentIndex(), 2);
        QCOMPARE(summary.totalText(), u"合計 98:30"_s);
        QCOMPARE(summary.endText(), u"終了予定 02:20"_s);
        chain->toggleChain();
        QCOMPARE(summary.totalText(), u"合計 98:30"_s);
        QCOMPARE(summary.endText(), QString());
        chain->toggleChain();
        services->scheduler.advance(98min + 30s);
        QCOMPARE(summary.totalText(), u"合計 00:00"_s);
        // The moment the last row reached zero, however late it was heard.
        QCOMPARE(summary.endText(), u"完了 02:20"_s);
    }

    // "Finished" stays through time and a new language, and goes with the
    // next start, a reset or a change of the list; the start button then
    // starts the first row.
    void finishedUntilTheNextStartResetOrChange_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("endText");

        // The two rows take 1 + 2 minutes from 18:00, so the chain ends at 18:03. Each action runs
        // an hour later, at 19:03.
        const QString finished = u"Finished 18:03"_s;
        QTest::newRow("an hour later") << Action([](TimerChain &) {}) << finished;
        // Starts the whole list again: 19:03 plus 3 minutes.
        QTest::newRow("start button")
            << Action([](TimerChain &c) { c.toggleChain(); }) << u"Ends 19:06"_s;
        // Starts at the second row, so its 2 minutes alone count from 19:03.
        QTest::newRow("a row's own start")
            << Action([](TimerChain &c) { c.rowAt(1)->startTimer(); }) << u"Ends 19:05"_s;
        QTest::newRow("reset all")
            << Action([](TimerChain &c) { c.resetAllTimers(); }) << QString();
        QTest::newRow("the last row reset")
            << Action([](TimerChain &c) { c.rowAt(1)->resetTimer(); }) << QString();
        QTest::newRow("the first row reset")
            << Action([](TimerChain &c) { c.rowAt(0)->resetTimer(); }) << QString();
        QTest::newRow("renamed") << Action([](TimerChain &c) { c.rowAt(0)->rename(u"Tea"_s); })
                                 << QString();
        QTest::newRow("new duration")
            << Action([](TimerChain &c) { c.rowAt(1)->setInitialDuration(5min); }) << QString();
        // Both rows are added with the flag off, so turning it on is a real change although no
        // time is altered.
        QTest::newRow("step flag")
            << Action([](TimerChain &c) { c.rowAt(1)->setPauseAfter(true); }) << QString();
        QTest::newRow("row added") << Action([](TimerChain &c) { c.addTimer(); }) << QString();
        QTest::newRow("row removed") << Action([](TimerChain &c) { c.removeRow(0); }) << QString();
        QTest::newRow("rows moved") << Action([](TimerChain &c) { c.moveRow(1, 0); }) << QString();
    }
    void finishedUntilTheNextStartResetOrChange()
    {
        QFETCH(Action, action);
        QFETCH(QString, endText);
        addRow(1min, false);
        addRow(2min, false);
        ChainSummary summary(*chain, services->clock);
        summary.setZoneSource(utc);
        summary.setLocaleSource([] { return QLocale(u"en_GB"_s); });
        chain->toggleChain();
        services->scheduler.advance(3min);
        QCOMPARE(summary.totalText(), u"Total 00:00"_s);
        QCOMPARE(summary.endText(), u"Finished 18:03"_s);
        LocaleSettings language;
        language.setLocale(AppLocale::ja);
        summary.refresh();
        QCOMPARE(summary.endText(), u"完了 18:03"_s);
        // Back to English before the action, since the expected texts in the data are English.
        language.setLocale(AppLocale::en);
        summary.refresh();

        services->scheduler.advance(1h);
        action(*chain);
        QCOMPARE(summary.endText(), endText.isEmpty() ? QString() : endText);
    }

    // After the end the start button begins the list again from its first row.
    void startAfterTheEndBeginsAtTheFirstRow()
    {
        addRow(1min, false);
        addRow(1min, true);
        addRow(1min, true);
        ChainSummary summary(*chain, services->clock);
        // Starting the last row by hand finishes the chain after one minute, with the first two
        // rows never run.
        chain->rowAt(2)->startTimer();
        services->scheduler.advance(1min);
        // No zone or locale is set in this test, so just the leading word is compared and not the
        // time.
        QVERIFY(summary.endText().startsWith(u"Finished "_s));
        chain->toggleChain();
        QCOMPARE(chain->runningRow(), chain->rowAt(0));
        // The row that had run down to zero is at its full minute again, so the new round counts
        // it in full.
        QCOMPARE(chain->rowAt(2)->remainingSeconds(), 1min);
        QVERIFY(summary.endText().startsWith(u"Ends "_s));
    }

    // A new duration shows at once; nothing at all happens while idle.
    void idleStaysIdle()
    {
        // The expected 37:30 is 2250 s, or 25 rows of 90 s, so this text changes whenever maxRows
        // does.
        for (int i = 0; i < TimerChain::maxRows; ++i)
            addRow(90s);
        ChainSummary summary(*chain, services->clock);
        QSignalSpy changed(&summary, &ChainSummary::textChanged);
        QCOMPARE(summary.totalText(), u"Total 37:30"_s);
        services->scheduler.advance(60s);
        // An idle chain leaves no timer scheduled, so nothing wakes the program while it waits for
        // the user.
        QCOMPARE(services->scheduler.pendingCount(), 0);
        QCOMPARE(changed.count(), 0);
        chain->rowAt(3)->setInitialDuration(30s);
        // One row goes from 90 s to 30 s, which takes one minute off, and the change is announced
        // once.
        QCOMPARE(summary.totalText(), u"Total 36:30"_s);
        QCOMPARE(changed.count(), 1);
    }

    // While a row runs the text changes once per shown second, and the end
    // only when its minute does.
    void onceASecondWhileRunning()
    {
        addRow(90s);
        ChainSummary summary(*chain, services->clock);
        summary.setZoneSource(utc);
        summary.setLocaleSource([] { return QLocale(u"en_GB"_s); });
        QSignalSpy changed(&summary, &ChainSummary::textChanged);
        chain->toggleChain();
        QCOMPARE(summary.endText(), u"Ends 18:01"_s);
        // Forgets the signals sent by the start itself, so that the count below covers the ten
        // seconds alone.
        changed.clear();
        QStringList ends;
        // Records the end text as it stands at each signal. A check after the advance would miss
        // an end that moved to another minute and back in between.
        connect(
            &summary, &ChainSummary::textChanged, this, [&] { ends.append(summary.endText()); });
        services->scheduler.advance(10s);
        QCOMPARE(changed.count(), 10);
        QCOMPARE(summary.totalText(), u"Total 01:20"_s);
        QCOMPARE(ends.size(), 10);
        // The end is 18:01:30.250 throughout, so the text must not change while the total counts
        // down.
        QCOMPARE(ends.count(u"Ends 18:01"_s), 10);
    }

    // A new time zone (or a clock that was set) shows in the end time at the
    // next second; the countdown goes on as it was.
    void zoneChangeMovesOnlyTheEnd()
    {
        TimerRow *row = addRow(30min);
        ChainSummary summary(*chain, services->clock);
        QTimeZone zone = utc();
        // The function captures `zone` by reference, so the later assignment changes what the
        // summary reads without setting a new source.
        summary.setZoneSource([&zone] { return zone; });
        summary.setLocaleSource([] { return QLocale(u"en_GB"_s); });
        chain->toggleChain();
        services->scheduler.advance(5s);
        QCOMPARE(summary.endText(), u"Ends 18:30"_s);
        // India's offset, without asking the system's zone database.
        zone = QTimeZone(5 * 3600 + 30 * 60);
        services->scheduler.advance(1s);
        // 18:30 UTC plus 5 h 30 min is midnight. The one second of advance is what makes the
        // summary read the zone again.
        QCOMPARE(summary.endText(), u"Ends 00:00"_s);
        // Six seconds have passed in all, 5 + 1, so the change of zone took nothing from the row
        // and added nothing to it.
        QCOMPARE(row->remainingSeconds(), 30min - 6s);
        QVERIFY(row->isRunning());
        QCOMPARE(summary.totalText(), u"Total 29:54"_s);
    }

    // The wall clock is set while a row runs: the rows count on as before
    // and complete when they would have; only "Ends" moves, by the step, at
    // the next second.
    void wallClockStepMovesOnlyTheEnd_data()
    {
        QTest::addColumn<qint64>("stepSeconds");
        QTest::addColumn<QString>("endsAfterStep");
        QTest::newRow("an hour ahead") << qint64(3600) << u"Ends 19:10"_s;
        QTest::newRow("an hour back") << qint64(-3600) << u"Ends 17:10"_s;
        // A step of a whole day leaves the text at 18:10, since it shows no date; the comparison
        // of totals().endsAt in the test catches the moved day.
        QTest::newRow("a day ahead") << qint64(86400) << u"Ends 18:10"_s;
        QTest::newRow("a day back") << qint64(-86400) << u"Ends 18:10"_s;
    }
    void wallClockStepMovesOnlyTheEnd()
    {
        QFETCH(qint64, stepSeconds);
        QFETCH(QString, endsAfterStep);
        TimerRow *first = addRow(5min, false);
        TimerRow *second = addRow(5min);
        ChainSummary summary(*chain, services->clock);
        summary.setZoneSource(utc);
        summary.setLocaleSource([] { return QLocale(u"en_GB"_s); });
        QSignalSpy completed(first, &TimerRow::completed);
        chain->toggleChain();
        services->scheduler.advance(100s);
        QCOMPARE(first->remainingText(), u"03:20"_s);
        QCOMPARE(summary.endText(), u"Ends 18:10"_s);

        const seconds step(stepSeconds);
        // Moves the wall clock alone; the scheduler's time, by which the rows count, stays where
        // it was.
        services->clock.stepWall(step);
        services->scheduler.advance(1s);
        QCOMPARE(first->remainingText(), u"03:19"_s);
        // 3:19 left of the first row plus the 5 minutes of the second.
        QCOMPARE(summary.totalText(), u"Total 08:19"_s);
        QCOMPARE(summary.endText(), endsAfterStep);
        QCOMPARE(summary.totals().endsAt, std::optional(evening + step + 10min));

        // 100 + 1 + 199 s is the row's full 300 s. Stopping one microsecond short shows that the
        // row does not complete early, and the last microsecond that it does not complete late.
        services->scheduler.advance(199s - 1us);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(first->remainingTime(), 1us);
        services->scheduler.advance(1us);
        QCOMPARE(completed.count(), 1);
        QVERIFY(second->isRunning());
        QCOMPARE(second->remainingTime(), microseconds(5min));
        // The second row started 5 minutes after `evening` on the moved clock and has 5 to go, so
        // the end is the same as before the change of rows.
        QCOMPARE(summary.totals().endsAt, std::optional(evening + step + 10min));
    }
};

// Runs with a core application and no GUI, so the tests need no display. The include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestChainTotals)
#include "tst_chainsummary.moc"
