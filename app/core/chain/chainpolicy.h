#pragma once

#include "notificationservice.h"
#include "wakelock.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class LocaleSettings;
class TimerChain;

// What the chain means for the desktop: the screen stays awake exactly while
// a row counts down and the chain does not wait at a step, and while the
// window is in the background each running row has a notification for the
// moment it completes. Watches the chain and the application's state; the
// wake lock goes off when the policy goes.
//
// The notification offers what the start/stop button would do once the row
// has completed: "Start next" when the chain will wait at a step, "Stop"
// when the next row will run by itself. Choosing it presses the start/stop
// button, without bringing the window forward, if the chain stands where the
// notification said: still waiting after that row, or a row running. A click
// on the notification itself asks for the window (raiseRequested). Each
// notification acts once, and not at all once its row is gone.
class ChainPolicy : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChainPolicy)

public:
    // `chain` and `locale` outlive the policy; either service may be null.
    ChainPolicy(TimerChain &chain, const LocaleSettings &locale, QPointer<WakeLock> wakeLock,
        QPointer<NotificationService> notifications, QObject *parent = nullptr);
    ~ChainPolicy() override;

    // On exactly while a row runs and the chain does not wait at a step.
    void updateWakelock();
    void onLifecycleChanged(Qt::ApplicationState state);
    // One notification per running row with time left, after cancelling all.
    void scheduleNotifications();
    void cancelAllNotifications();

    static inline const QString startNextKey = QStringLiteral("start-next");
    static inline const QString stopKey = QStringLiteral("stop");

Q_SIGNALS:
    // The user clicked a notification: the window is to come forward.
    void raiseRequested();

private:
    // What a notification offers and for which row.
    struct Offer
    {
        int rowKey = 0;
        QString actionKey;
    };

    void setWakeLock(bool enabled);
    void onActionInvoked(int id, const QString &key);

    TimerChain &m_chain;
    const LocaleSettings &m_locale;
    QPointer<WakeLock> m_wakeLock;
    QPointer<NotificationService> m_notifications;
    // Notification id -> what it offers; forgotten when it was used or all
    // were cancelled.
    QHash<int, Offer> m_offers;
};
