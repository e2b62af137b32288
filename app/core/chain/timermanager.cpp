/*
 * Remembers one row as the active one and emits only when that row really changes.
 */
#include "timermanager.h"

#include "countdowntimerwidgetstate.h"

TimerManager::TimerManager(QObject *parent)
    : QObject(parent)
{ }

CountdownTimerWidgetState *TimerManager::activeTimer() const
{
    return m_activeTimer;
}

void TimerManager::setActiveTimer(CountdownTimerWidgetState *row)
{
    // The stop comes before the switch, so whoever reacts to it still finds the old row in
    // activeTimer().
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
