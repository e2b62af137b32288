#pragma once

#include "notificationservice.h"
#include "wakelock.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

class TimerChain;

// What the chain means for the desktop: the screen stays awake exactly while
// a row counts down and the chain does not wait at a step, and while the
// window is in the background every completion has its notification. Watches
// the chain and the application's state; the wake lock goes off when the
// policy goes.
//
// In the background the running row has a notification pending for the
// moment it completes, however it was started: from the window before, by
// the chain, or from a notification. The notification offers what the
// start/stop button would do once the row has completed: "Start next" when
// the chain will wait at a step, "Stop" when the next row will run by itself;
// the last row's says that the list has finished and offers nothing more.
// Choosing an action presses the start/stop button, without bringing the
// window forward, if the chain stands where the notification said: still
// waiting after that row, or a row running. A click on the notification
// itself asks for the window (raiseRequested). Each notification acts once.
//
// Only the notification of the row that completed last, and the pending one
// of the running row, are kept: one whose row was stopped, reset or removed,
// or whose action would now do something else, is taken back. Coming back to
// the window takes them all back.
class ChainPolicy : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChainPolicy)

public:
    // `chain` outlives the policy; either service may be null.
    ChainPolicy(TimerChain &chain, QPointer<WakeLock> wakeLock,
        QPointer<NotificationService> notifications, QObject *parent = nullptr);
    ~ChainPolicy() override;

    // On exactly while a row runs and the chain does not wait at a step.
    void updateWakelock();
    void setApplicationState(Qt::ApplicationState state);
    // After cancelling all: one notification for the running row, if it has
    // time left.
    void scheduleNotifications();
    void cancelAllNotifications();

    static inline const QString startNextKey = QStringLiteral("start-next");
    static inline const QString stopKey = QStringLiteral("stop");

Q_SIGNALS:
    // The user clicked a notification: the window is to come forward.
    void raiseRequested();

private:
    // A notification scheduled or shown: for which row, and what it offers
    // (empty once it was used, or when it offers nothing).
    struct Sent
    {
        int rowKey = 0;
        QString actionKey;
    };

    void onActivityChanged();
    // Brings the notifications in line with the chain (in the background).
    void follow();
    void notifyFor(int position);
    // Whether the completed row's notification still offers what the
    // start/stop button does.
    [[nodiscard]] bool stillFits(const Sent &sent, int position) const;
    void setWakeLock(bool enabled);
    void onActionInvoked(int id, const QString &key);

    TimerChain &m_chain;
    QPointer<WakeLock> m_wakeLock;
    QPointer<NotificationService> m_notifications;
    bool m_inBackground = false;
    // Notification id (the row's position when it was scheduled) -> what it
    // is about; forgotten when taken back.
    QHash<int, Sent> m_sent;
    // The row that ran when the chain was last looked at, and the row that
    // completed last, by key.
    std::optional<int> m_runningKey;
    std::optional<int> m_completedKey;
};
