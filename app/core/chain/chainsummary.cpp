/*
 * Works out how much of the list is left and when it ends, and turns that into two display texts.
 * Signals from the chain lead to refresh(), which has totals() copy the row times and the position
 * out of the chain and hand them to computeChainTotals(), a function of its arguments alone. The
 * texts are stored and announced together, and only when one of them differs.
 */
#include "chainsummary.h"

#include "timerchain.h"
#include "timerlogic.h"
#include "timerrow.h"

#include <QDateTime>

using namespace std::chrono;

ChainTotals computeChainTotals(
    const std::vector<ChainRowTime> &rows, ChainPosition position, WallTime now)
{
    const int count = int(rows.size());
    const bool fresh = position.current < 0 || position.current >= count;
    ChainTotals totals;
    totals.waiting = position.waiting;
    microseconds exact {};
    // Example: rows of 60, 30 and 10 s with row 1 current and 12 s left count 12 + 10 = 22 s;
    // while a step waits after row 1 they count 0 + 10 = 10 s; a fresh chain counts 100 s.
    for (int i = fresh ? 0 : position.current; i < count; ++i) {
        const ChainRowTime &row = rows.at(std::size_t(i));
        const bool isCurrent = !fresh && i == position.current;
        microseconds left = saturatingMicroseconds(std::max(row.duration, seconds::zero()));
        // A step holds the chain after the current row, which is done even if
        // it was reset meanwhile: the start button goes on with the next one.
        if (isCurrent)
            left = position.waiting ? microseconds::zero()
                                    : std::max(row.remaining, microseconds::zero());
        totals.remaining += TimerLogic::shownSeconds(left);
        // Subtracting the negated time is a saturating addition. left is never below zero here, so
        // negating it cannot overflow.
        exact = saturatingSubtract(exact, -left);
    }
    if (position.running && !position.waiting && !fresh) {
        // The sum is compared with the room left before adding, since now + exact could overflow
        // for huge durations.
        const microseconds room = saturatingDifference(WallTime::max(), now);
        totals.endsAt = exact >= room ? WallTime::max() : now + exact;
    }
    return totals;
}

QString formatEndTime(WallTime at, const QTimeZone &zone, const QLocale &locale)
{
    const qint64 ms = duration_cast<milliseconds>(at.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, zone);
    return locale.toString(local.time(), locale.timeFormat(QLocale::ShortFormat));
}

ChainSummary::ChainSummary(const TimerChain &chain, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_chain(chain)
    , m_clock(clock)
{
    connect(&m_chain, &TimerChain::changed, this, &ChainSummary::refresh);
    connect(&m_chain, &TimerChain::activityChanged, this, &ChainSummary::refresh);
    // A new set duration asks for a save.
    connect(&m_chain, &TimerChain::saveRequested, this, &ChainSummary::refresh);
    refresh();
}

ChainSummary::~ChainSummary() = default;

void ChainSummary::setZoneSource(ZoneSource source)
{
    m_zone = std::move(source);
    refresh();
}

void ChainSummary::setLocaleSource(LocaleSource source)
{
    m_timeLocale = std::move(source);
    refresh();
}

ChainTotals ChainSummary::totals() const
{
    std::vector<ChainRowTime> rows;
    rows.reserve(std::size_t(m_chain.rowCount()));
    for (int i = 0; i < m_chain.rowCount(); ++i) {
        const TimerRow *row = m_chain.rowAt(i);
        rows.push_back({ row->initialDuration(), row->remainingTime() });
    }
    const ChainPosition position { m_chain.currentIndex(), m_chain.anyRunning(),
        m_chain.isPaused() };
    return computeChainTotals(rows, position, m_clock.now());
}

void ChainSummary::refresh()
{
    const ChainTotals now = totals();
    QString total = tr("Total %1", "totals.total").arg(formatMinutesSeconds(now.remaining));
    QString end;
    const auto clockTime = [this](WallTime at) {
        const QTimeZone zone = m_zone ? m_zone() : QTimeZone::systemTimeZone();
        const QLocale locale = m_timeLocale ? m_timeLocale() : QLocale::system();
        return formatEndTime(at, zone, locale);
    };
    // Waiting comes first; endsAt is set only while a row runs, so the finish time shows only when
    // neither holds.
    if (now.waiting)
        end = tr("+ waiting", "totals.waiting");
    else if (now.endsAt)
        end = tr("Ends %1", "totals.ends").arg(clockTime(*now.endsAt));
    else if (const std::optional<WallTime> finished = m_chain.finishedAt())
        end = tr("Finished %1", "totals.finished").arg(clockTime(*finished));
    if (total == m_totalText && end == m_endText)
        return;
    // Both texts are in place before the signal, since the two properties share it.
    m_totalText = std::move(total);
    m_endText = std::move(end);
    Q_EMIT textChanged();
}
