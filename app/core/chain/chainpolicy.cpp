#include "chainpolicy.h"

#include "countdowntimerwidgetstate.h"
#include "localesettings.h"
#include "timerchain.h"
#include "timerrowmodel.h"
#include "translations.h"

ChainPolicy::ChainPolicy(TimerChain &chain, const LocaleSettings &locale,
    QPointer<WakeLock> wakeLock, QPointer<NotificationService> notifications, QObject *parent)
    : QObject(parent)
    , m_chain(chain)
    , m_locale(locale)
    , m_wakeLock(std::move(wakeLock))
    , m_notifications(std::move(notifications))
{
    connect(&m_chain, &TimerChain::activityChanged, this, &ChainPolicy::updateWakelock);
    if (m_notifications) {
        connect(m_notifications, &NotificationService::actionInvoked, this,
            &ChainPolicy::onActionInvoked);
    }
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
        const auto &texts = m_locale.translations().notification;
        NotificationActions actions { { NotificationService::defaultActionKey, texts.open } };
        // After the last row nothing follows: there is nothing to start or stop.
        if (i + 1 < running.size()) {
            const QString key = row->step() ? startNextKey : stopKey;
            actions.append({ key, row->step() ? texts.startNext : texts.stop });
            m_offers.insert(i, { row->key(), key });
        }
        m_notifications->schedule(
            i, texts.timerComplete, row->timerName(), row->remainingTime(), actions);
    }
}

void ChainPolicy::cancelAllNotifications()
{
    m_offers.clear();
    if (m_notifications)
        m_notifications->cancelAll();
}

void ChainPolicy::onActionInvoked(int id, const QString &key)
{
    if (key == NotificationService::defaultActionKey) {
        Q_EMIT raiseRequested();
        return;
    }
    const auto offer = m_offers.constFind(id);
    if (offer == m_offers.cend() || offer->actionKey != key)
        return;
    const int rowKey = offer->rowKey;
    m_offers.erase(offer);
    const int position = m_chain.rows()->indexOfKey(rowKey);
    if (position < 0)
        return;
    // The button would do something else by now: leave the chain alone.
    if (key == startNextKey) {
        if (!m_chain.isWaitingForStart() || m_chain.currentIndex() != position)
            return;
    } else if (!m_chain.anyRunning()) {
        return;
    }
    m_chain.handleFabPress();
}

void ChainPolicy::setWakeLock(bool enabled)
{
    if (m_wakeLock)
        m_wakeLock->setEnabled(enabled);
}
