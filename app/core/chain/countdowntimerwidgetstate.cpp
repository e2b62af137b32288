/*
 * Wraps one countdown as a row with a name, a step flag and a blink state, and reports changes as
 * signals. Commands act on the timer logic, then syncCountdown() compares its values with the last
 * announced ones and emits what differs; the logic's second callback takes the same path. The
 * started, stopped and completed signals tell the chain what happened, and saveRequested marks
 * changes worth storing. After dispose() the row can no longer be started, stopped or edited.
 */
#include "countdowntimerwidgetstate.h"

#include "localesettings.h"
#include "timerliststate.h"
#include "translations.h"

#include <algorithm>
#include <climits>

using namespace std::chrono;

namespace {

// Keys count up from 1 and are not reused while the program runs, so a key still names its row
// after moves and removals.
int nextKey()
{
    static int key = 0;
    return ++key;
}

// Limits instead of wrapping: with a 32-bit int, 3000000000 s becomes 2147483647.
int clampToInt(seconds value)
{
    return int(std::clamp<seconds::rep>(value.count(), INT_MIN, INT_MAX));
}

} // namespace

CountdownTimerWidgetState::CountdownTimerWidgetState(
    const TimerServices &services, int timerNumber, seconds initialDuration, QObject *parent)
    : QObject(parent)
    , m_key(nextKey())
    , m_services(services)
    , m_timerLogic(makeLogic(initialDuration))
    , m_timerName(services.locale->translations().timer.defaultName(timerNumber))
{
    // Starting values for syncCountdown(), so that its first run announces only real changes.
    m_shownRemaining = m_timerLogic->remainingSeconds();
    m_shownDuration = m_timerLogic->initialDuration();
}

CountdownTimerWidgetState::~CountdownTimerWidgetState()
{
    dispose();
}

std::unique_ptr<TimerLogic> CountdownTimerWidgetState::makeLogic(seconds duration)
{
    return std::make_unique<TimerLogic>(
        m_services, [this] { onTimerComplete(); }, [this] { syncCountdown(); }, duration);
}

bool CountdownTimerWidgetState::isRunning() const
{
    return m_timerLogic->isRunning();
}

seconds CountdownTimerWidgetState::remainingSeconds() const
{
    return m_timerLogic->remainingSeconds();
}

microseconds CountdownTimerWidgetState::remainingTime() const
{
    return m_timerLogic->remainingTime();
}

seconds CountdownTimerWidgetState::initialDuration() const
{
    return m_timerLogic->initialDuration();
}

int CountdownTimerWidgetState::remainingSecondsValue() const
{
    return clampToInt(remainingSeconds());
}

int CountdownTimerWidgetState::initialDurationValue() const
{
    return clampToInt(initialDuration());
}

QString CountdownTimerWidgetState::remainingText() const
{
    return formatMinutesSeconds(remainingSeconds());
}

QString CountdownTimerWidgetState::durationText() const
{
    return formatMinutesSeconds(initialDuration());
}

std::optional<MonotonicTime> CountdownTimerWidgetState::lastDeadline() const
{
    return m_timerLogic->lastDeadline();
}

void CountdownTimerWidgetState::startTimer()
{
    start(std::nullopt);
}

void CountdownTimerWidgetState::startTimerFrom(MonotonicTime instant)
{
    start(instant);
}

void CountdownTimerWidgetState::start(std::optional<MonotonicTime> instant)
{
    if (m_disposed)
        return;
    stopBlinking();
    // A finished row starts over with its full duration; one stopped with time left goes on from
    // there.
    if (remainingSeconds() < 1s)
        m_timerLogic->reset();
    Q_EMIT aboutToStart();
    if (instant)
        m_timerLogic->startFrom(*instant);
    else
        m_timerLogic->start();
    // The properties are brought up to date before started goes out, so its listeners read the new
    // state.
    syncCountdown();
    Q_EMIT started();
}

void CountdownTimerWidgetState::stopTimer()
{
    if (m_disposed)
        return;
    m_timerLogic->stop();
    syncCountdown();
    Q_EMIT stopped();
}

void CountdownTimerWidgetState::resetTimer()
{
    if (m_disposed)
        return;
    // Read before the reset, which may end the run; a row that stood still sends no stopped
    // signal.
    const bool wasRunning = isRunning();
    stopBlinking();
    m_timerLogic->reset();
    syncCountdown();
    if (wasRunning)
        Q_EMIT stopped();
}

void CountdownTimerWidgetState::setInitialDuration(seconds duration)
{
    // The duration is fixed during a countdown; the call is dropped without a signal.
    if (m_disposed || isRunning())
        return;
    m_timerLogic->updateDuration(duration);
    syncCountdown();
    Q_EMIT saveRequested();
}

void CountdownTimerWidgetState::requestSave()
{
    if (!m_disposed)
        Q_EMIT saveRequested();
}

void CountdownTimerWidgetState::rename(const QString &name)
{
    if (m_disposed || name == m_timerName)
        return;
    m_timerName = name;
    Q_EMIT timerNameChanged();
    Q_EMIT saveRequested();
}

void CountdownTimerWidgetState::setStep(bool step)
{
    if (m_disposed || step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
    Q_EMIT saveRequested();
}

void CountdownTimerWidgetState::startBlinking()
{
    if (m_disposed || m_isBlinking)
        return;
    m_isBlinking = true;
    Q_EMIT isBlinkingChanged();
}

void CountdownTimerWidgetState::stopBlinking()
{
    if (!m_isBlinking)
        return;
    m_isBlinking = false;
    Q_EMIT isBlinkingChanged();
}

nlohmann::ordered_json CountdownTimerWidgetState::toJson() const
{
    return TimerEntry { initialDuration(), m_step, m_timerName }.toJson();
}

void CountdownTimerWidgetState::fromJson(const nlohmann::ordered_json &entry)
{
    if (m_disposed)
        return;
    // The callbacks write the members directly instead of calling the setters, each of which would
    // ask for a save; one request follows at the end.
    TimerEntry::readMembers(
        entry,
        [this](seconds duration) {
            // A new duration comes with fresh logic, so a running countdown ends here. Whether it
            // ran has to be read before stop(), and stopped goes out after the swap, when
            // listeners already see the new logic.
            const bool wasRunning = isRunning();
            m_timerLogic->stop();
            m_timerLogic = makeLogic(duration);
            syncCountdown();
            if (wasRunning)
                Q_EMIT stopped();
        },
        [this](bool step) {
            if (step == m_step)
                return;
            m_step = step;
            Q_EMIT stepChanged();
        },
        [this](const QString &name) {
            if (name == m_timerName)
                return;
            m_timerName = name;
            Q_EMIT timerNameChanged();
        });
    Q_EMIT saveRequested();
}

void CountdownTimerWidgetState::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that a second call, such as the destructor's after the chain has disposed of
    // the row, returns early.
    m_disposed = true;
    m_timerLogic->dispose();
}

void CountdownTimerWidgetState::syncCountdown()
{
    const bool running = isRunning();
    const seconds remaining = remainingSeconds();
    const seconds duration = initialDuration();
    // Each value is stored before its signal. Example: going from 61 s to 60 s in a running row
    // emits only remainingSecondsChanged; another call within the same second emits nothing.
    if (running != m_shownRunning) {
        m_shownRunning = running;
        Q_EMIT isRunningChanged();
    }
    if (remaining != m_shownRemaining) {
        m_shownRemaining = remaining;
        Q_EMIT remainingSecondsChanged();
    }
    if (duration != m_shownDuration) {
        m_shownDuration = duration;
        Q_EMIT initialDurationChanged();
    }
}

void CountdownTimerWidgetState::onTimerComplete()
{
    // The chain hears of the completion first: it clears the row's running
    // flag and starts the next row before anything is redrawn from this
    // row's last value, so that what follows from the completion (the window
    // title above all, an X round trip each time) changes once.
    Q_EMIT completed();
    syncCountdown();
}
