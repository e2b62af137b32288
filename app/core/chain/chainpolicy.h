#pragma once

#include "notificationservice.h"
#include "wakelock.h"

#include <QObject>
#include <QPointer>

class LocaleSettings;
class TimerChain;

// What the chain means for the desktop: the screen stays awake exactly while
// a row counts down and the chain does not wait at a step, and while the
// window is in the background each running row has a notification for the
// moment it completes. Watches the chain and the application's state; the
// wake lock goes off when the policy goes.
class ChainPolicy : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChainPolicy)

public:
    // `chain` and `locale` outlive the policy; either service may be null.
    ChainPolicy(const TimerChain &chain, const LocaleSettings &locale, QPointer<WakeLock> wakeLock,
        QPointer<NotificationService> notifications, QObject *parent = nullptr);
    ~ChainPolicy() override;

    // On exactly while a row runs and the chain does not wait at a step.
    void updateWakelock();
    void onLifecycleChanged(Qt::ApplicationState state);
    // One notification per running row with time left, after cancelling all.
    void scheduleNotifications();
    void cancelAllNotifications();

private:
    void setWakeLock(bool enabled);

    const TimerChain &m_chain;
    const LocaleSettings &m_locale;
    QPointer<WakeLock> m_wakeLock;
    QPointer<NotificationService> m_notifications;
};
