#include "timerlogic.h"

#include "soundplayer.h"

using namespace std::chrono;

TimerLogic::TimerLogic(TimerServices services, std::function<void()> onComplete,
    std::function<void()> onTick, seconds initialDuration)
    : m_services(std::move(services))
    , m_onComplete(std::move(onComplete))
    , m_onTick(std::move(onTick))
    , m_initialDuration(initialDuration)
    , m_remaining(saturatingMicroseconds(initialDuration))
{ }

TimerLogic::~TimerLogic()
{
    cancelWakeUp();
}

void TimerLogic::start()
{
    startFrom(m_services.clock->monotonicNow());
}

void TimerLogic::startFrom(MonotonicTime instant)
{
    const microseconds remaining = remainingTime();
    if (remaining <= microseconds::zero())
        m_remaining = saturatingMicroseconds(m_initialDuration);
    else
        m_remaining = remaining;
    const MonotonicTime now = m_services.clock->monotonicNow();
    m_startTime = instant <= now ? instant : now;
    m_lastDeadline.reset();
    if (m_onTick)
        m_onTick();
    arm();
    // The alert at the end is made ready now, so that completing only has to
    // start it.
    if (m_services.soundPlayer && currentSettings().soundEnabled)
        m_services.soundPlayer->prepareAlertSound();
}

Settings TimerLogic::currentSettings() const
{
    return m_services.settings ? m_services.settings() : Settings {};
}

void TimerLogic::stop()
{
    if (!isRunning())
        return;
    m_remaining = remainingTime();
    m_startTime.reset();
    m_wakeUp.reset();
}

void TimerLogic::reset()
{
    stop();
    m_remaining = saturatingMicroseconds(m_initialDuration);
}

void TimerLogic::updateDuration(seconds duration)
{
    if (isRunning())
        return;
    m_initialDuration = duration;
    m_remaining = saturatingMicroseconds(duration);
}

void TimerLogic::cancelWakeUp()
{
    m_wakeUp.reset();
}

microseconds TimerLogic::remainingTime() const
{
    if (!m_startTime)
        return m_remaining;
    return saturatingSubtract(
        m_remaining, saturatingDifference(m_services.clock->monotonicNow(), *m_startTime));
}

seconds TimerLogic::remainingSeconds() const
{
    return shownSeconds(remainingTime());
}

seconds TimerLogic::shownSeconds(microseconds remaining)
{
    if (remaining <= microseconds::zero())
        return seconds::zero();
    return ceil<seconds>(remaining);
}

void TimerLogic::arm()
{
    // The shown value drops from n to n - 1 when exactly n - 1 seconds are
    // left; with one second or less left, the next moment is the deadline.
    const microseconds remaining = remainingTime();
    microseconds delay = microseconds::zero();
    if (remaining > microseconds::zero())
        delay = remaining - (shownSeconds(remaining) - seconds(1));
    m_wakeUp = m_services.scheduler->wakeAfter(delay, [this] { wake(); });
}

void TimerLogic::wake()
{
    if (remainingTime() <= microseconds::zero()) {
        complete();
        return;
    }
    if (m_onTick)
        m_onTick();
    arm();
}

void TimerLogic::complete()
{
    const MonotonicTime now = m_services.clock->monotonicNow();
    m_remaining = saturatingSubtract(m_remaining, saturatingDifference(now, *m_startTime));
    // The start plus the amount, reached from "now" so that nothing can
    // overflow: the remaining time is 0 or less here.
    const MonotonicTime deadline = saturatingAdd(now, m_remaining);
    m_lastDeadline = deadline;
    m_startTime.reset();
    m_wakeUp.reset();
    // One alert for everything that came due before it: the rows that
    // complete together at a resume ring once.
    AlertHistory *alerts = m_services.alerts.get();
    const bool announced = alerts && alerts->lastAlert && *alerts->lastAlert >= deadline;
    if (!announced && m_services.soundPlayer && currentSettings().soundEnabled) {
        m_services.soundPlayer->playAlertSound();
        if (alerts)
            alerts->lastAlert = now;
    }
    // There is no vibrator on the desktop, so vibrationEnabled is never set.
    if (m_onComplete)
        m_onComplete();
}

QString formatMinutesSeconds(seconds total)
{
    const seconds::rep clamped = std::max<seconds::rep>(total.count(), 0);
    return QStringLiteral("%1:%2")
        .arg(clamped / 60, 2, 10, QLatin1Char('0'))
        .arg(clamped % 60, 2, 10, QLatin1Char('0'));
}
