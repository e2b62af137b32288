#include "timermanager.h"

#include "countdowntimerwidgetstate.h"

TimerManager &TimerManager::instance()
{
    static TimerManager manager;
    return manager;
}

void TimerManager::setActiveTimer(CountdownTimerWidgetState *row)
{
    if (m_activeTimer && m_activeTimer != row && m_activeTimer->isRunning())
        m_activeTimer->stopTimer();
    if (m_activeTimer == row)
        return;
    m_activeTimer = row;
    Q_EMIT activeTimerChanged();
}

void TimerManager::clearActiveTimer(CountdownTimerWidgetState *row)
{
    if (!m_activeTimer || m_activeTimer != row)
        return;
    m_activeTimer = nullptr;
    Q_EMIT activeTimerChanged();
}
