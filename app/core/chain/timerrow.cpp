/*
 * Wraps one countdown engine and turns its callbacks and the user's operations into Qt signals.
 * The engine holds the time; the row keeps only the pair of values it last announced. Ticks,
 * starts, stops, resets and new durations all pass through syncCountdown(), which compares that
 * pair with the engine and emits on a difference. Once the row is retired, its start, stop, reset
 * and edit operations return before they touch the engine.
 */
#include "timerrow.h"

#include "timerlist.h"

#include <algorithm>
#include <climits>

using namespace std::chrono;

namespace {

int clampToInt(seconds value)
{
    // The clamp works in the wide type of seconds before the narrowing, so 3,000,000,000 s gives
    // INT_MAX instead of a wrapped number.
    return int(std::clamp<seconds::rep>(value.count(), INT_MIN, INT_MAX));
}

} // namespace

TimerRow::TimerRow(const TimerServices &services, int key, int timerNumber, seconds initialDuration,
    QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_services(services)
    , m_timerLogic(makeLogic(initialDuration))
    , m_timerName(tr("Timer %1", "timer.defaultName").arg(timerNumber))
{
    // Seeded without a signal, so the first syncCountdown() reports only a real change from the
    // initial state.
    m_shownRemaining = m_timerLogic->remainingSeconds();
    m_shownDuration = m_timerLogic->initialDuration();
}

TimerRow::~TimerRow()
{
    retire();
}

std::unique_ptr<TimerLogic> TimerRow::makeLogic(seconds duration)
{
    // Both callbacks capture this row, so the engine must not outlive it; the row is the sole
    // owner through m_timerLogic.
    return std::make_unique<TimerLogic>(
        m_services, [this] { onTimerComplete(); }, [this] { syncCountdown(); }, duration);
}

bool TimerRow::isRunning() const
{
    return m_timerLogic->isRunning();
}

seconds TimerRow::remainingSeconds() const
{
    return m_timerLogic->remainingSeconds();
}

microseconds TimerRow::remainingTime() const
{
    return m_timerLogic->remainingTime();
}

seconds TimerRow::initialDuration() const
{
    return m_timerLogic->initialDuration();
}

int TimerRow::remainingSecondsValue() const
{
    return clampToInt(remainingSeconds());
}

int TimerRow::initialDurationValue() const
{
    return clampToInt(initialDuration());
}

QString TimerRow::remainingText() const
{
    return formatMinutesSeconds(remainingSeconds());
}

QString TimerRow::durationText() const
{
    return formatMinutesSeconds(initialDuration());
}

std::optional<MonotonicTime> TimerRow::lastDeadline() const
{
    return m_timerLogic->lastDeadline();
}

void TimerRow::startTimer()
{
    start(std::nullopt);
}

void TimerRow::startTimerFrom(MonotonicTime instant)
{
    start(instant);
}

void TimerRow::start(std::optional<MonotonicTime> instant)
{
    if (m_retired)
        return;
    stopBlinking();
    // The seconds are rounded up, so less than 1 means that no time is left: a row paused with 200
    // ms shows 1 and resumes. The reset comes before aboutToStart(), whose receivers thus read the
    // full duration.
    if (remainingSeconds() < 1s)
        m_timerLogic->reset();
    Q_EMIT aboutToStart();
    if (instant)
        m_timerLogic->startFrom(*instant);
    else
        m_timerLogic->start();
    // The change signals go out before started(), so its receivers find the shown values up to
    // date.
    syncCountdown();
    Q_EMIT started();
}

void TimerRow::stopTimer()
{
    if (m_retired)
        return;
    // The engine ignores a stop while it is not running, but stopped() is emitted all the same,
    // unlike in resetTimer().
    m_timerLogic->stop();
    syncCountdown();
    Q_EMIT stopped();
}

void TimerRow::resetTimer()
{
    if (m_retired)
        return;
    // Read first, because the reset clears the running state.
    const bool wasRunning = isRunning();
    stopBlinking();
    m_timerLogic->reset();
    syncCountdown();
    if (wasRunning)
        Q_EMIT stopped();
}

void TimerRow::setInitialDuration(seconds duration)
{
    if (m_retired || isRunning())
        return;
    m_timerLogic->updateDuration(duration);
    syncCountdown();
    Q_EMIT saveRequested();
}

void TimerRow::requestSave()
{
    if (!m_retired)
        Q_EMIT saveRequested();
}

void TimerRow::rename(const QString &name)
{
    if (m_retired || name == m_timerName)
        return;
    m_timerName = name;
    Q_EMIT timerNameChanged();
    Q_EMIT saveRequested();
}

void TimerRow::setPauseAfter(bool pauseAfter)
{
    if (m_retired || pauseAfter == m_pauseAfter)
        return;
    m_pauseAfter = pauseAfter;
    Q_EMIT pauseAfterChanged();
    Q_EMIT saveRequested();
}

void TimerRow::startBlinking()
{
    if (m_retired || m_isBlinking)
        return;
    m_isBlinking = true;
    Q_EMIT isBlinkingChanged();
}

void TimerRow::stopBlinking()
{
    if (!m_isBlinking)
        return;
    m_isBlinking = false;
    Q_EMIT isBlinkingChanged();
}

nlohmann::ordered_json TimerRow::toJson() const
{
    return TimerEntry { initialDuration(), m_pauseAfter, m_timerName }.toJson();
}

void TimerRow::fromJson(const nlohmann::ordered_json &entry)
{
    if (m_retired)
        return;
    TimerEntry::readMembers(
        entry,
        [this](seconds duration) {
            // Noted before the stop clears it. The new engine also starts without a last deadline,
            // which updateDuration() would have kept.
            const bool wasRunning = isRunning();
            m_timerLogic->stop();
            m_timerLogic = makeLogic(duration);
            syncCountdown();
            if (wasRunning)
                Q_EMIT stopped();
        },
        [this](bool pauseAfter) {
            // Set here and not through setPauseAfter(), which would ask for a save of its own; the
            // whole entry asks once, at the end.
            if (pauseAfter == m_pauseAfter)
                return;
            m_pauseAfter = pauseAfter;
            Q_EMIT pauseAfterChanged();
        },
        [this](const QString &name) {
            if (name == m_timerName)
                return;
            m_timerName = name;
            Q_EMIT timerNameChanged();
        });
    Q_EMIT saveRequested();
}

void TimerRow::retire()
{
    if (m_retired)
        return;
    m_retired = true;
    // The engine object stays, so the getters still answer after retirement.
    m_timerLogic->cancelWakeUp();
}

void TimerRow::syncCountdown()
{
    const seconds remaining = remainingSeconds();
    const seconds duration = initialDuration();
    if (remaining != m_shownRemaining) {
        // Stored before the signal, so a receiver that leads back here does not cause a second
        // emission for the same value.
        m_shownRemaining = remaining;
        Q_EMIT remainingSecondsChanged();
    }
    if (duration != m_shownDuration) {
        m_shownDuration = duration;
        Q_EMIT initialDurationChanged();
    }
}

void TimerRow::onTimerComplete()
{
    // The chain hears of the completion first: it clears the row's running
    // flag and starts the next row before anything is redrawn from this
    // row's last value, so that what follows from the completion (the window
    // title above all, an X round trip each time) changes once.
    Q_EMIT completed();
    // Reads the engine afresh, so the values are also right when a receiver of completed() has
    // already started this row again.
    syncCountdown();
}
