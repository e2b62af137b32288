#include "chainpolicy.h"

#include "countdowntimerwidgetstate.h"
#include "localesettings.h"
#include "timerchain.h"
#include "translations.h"

ChainPolicy::ChainPolicy(const TimerChain &chain, const LocaleSettings &locale,
    QPointer<WakeLock> wakeLock, QPointer<NotificationService> notifications, QObject *parent)
    : QObject(parent)
    , m_chain(chain)
    , m_locale(locale)
    , m_wakeLock(std::move(wakeLock))
    , m_notifications(std::move(notifications))
{
    connect(&m_chain, &TimerChain::activityChanged, this, &ChainPolicy::updateWakelock);
    // The screen may lock until a timer runs.
    updateWakelock();
}

ChainPolicy::~ChainPolicy()
{
    setWakeLock(false);
}

void ChainPolicy::updateWakelock()
{
    setWakeLock(m_chain.anyRunning() && !m_chain.isWaitingForStart());
}

void ChainPolicy::onLifecycleChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        updateWakelock();
        cancelAllNotifications();
        break;
    case Qt::ApplicationInactive:
    case Qt::ApplicationSuspended:
        setWakeLock(false);
        scheduleNotifications();
        break;
    case Qt::ApplicationHidden:
        setWakeLock(false);
        break;
    }
}

void ChainPolicy::scheduleNotifications()
{
    cancelAllNotifications();
    if (!m_notifications)
        return;
    const QList<bool> running = m_chain.runningFlags();
    for (int i = 0; i < running.size(); ++i) {
        if (!running.at(i))
            continue;
        const CountdownTimerWidgetState *row = m_chain.rowAt(i);
        if (row->remainingSeconds() <= std::chrono::seconds::zero())
            continue;
        m_notifications->schedule(i, m_locale.translations().notification.timerComplete,
            row->timerName(), row->remainingTime());
    }
}

void ChainPolicy::cancelAllNotifications()
{
    if (m_notifications)
        m_notifications->cancelAll();
}

void ChainPolicy::setWakeLock(bool enabled)
{
    if (m_wakeLock)
        m_wakeLock->setEnabled(enabled);
}
