#pragma once

#include "boottime.h"
#include "notificationservice.h"

#include <QDBusConnection>
#include <QHash>

#include <chrono>
#include <functional>

class QTimer;

// Desktop notifications through the freedesktop notification server
// (org.freedesktop.Notifications). The server has no scheduling of its own:
// each pending notification is a timer of ours that sends it when the
// monotonic clock reaches its moment, so that setting the wall clock neither
// brings it forward nor holds it back. Every call to the server is asynchronous. A bus
// without a server is reported once and otherwise ignored.
//
// Actions are offered only when the server lists the "actions" capability
// (asked with GetCapabilities right before each notification, so that a
// server that was replaced is asked again). The server's ActionInvoked
// reaches actionInvoked() only for a notification of ours that is still
// shown, and only once for each.
class DBusNotificationService final : public NotificationService
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DBusNotificationService)

public:
    using MonotonicClock = std::function<MonotonicTime()>;

    static inline const QString applicationName = QStringLiteral("Rudozu");
    // A pending notification looks at the clock at least this often, so that
    // a suspended machine does not delay it for long: a timer alone counts
    // only the time the machine was awake.
    static constexpr std::chrono::milliseconds longestWait { 1000 };

    // Talks to the session bus.
    explicit DBusNotificationService(QObject *parent = nullptr);
    explicit DBusNotificationService(
        const QDBusConnection &bus, MonotonicClock clock = {}, QObject *parent = nullptr);
    ~DBusNotificationService() override;

    void initialize() override;
    void schedule(int id, const QString &title, const QString &body,
        std::chrono::microseconds delay, const NotificationActions &actions = {}) override;
    void cancel(int id) override;
    void cancelAll() override;

    // Ids of notifications scheduled and not yet sent.
    [[nodiscard]] QList<int> pendingIds() const { return m_pending.keys(); }

Q_SIGNALS:
    // The server has accepted notification `id` and calls it `serverId`.
    void shown(int id, uint serverId);

private Q_SLOTS:
    void onNotificationClosed(uint serverId, uint reason);
    void onActionInvoked(uint serverId, const QString &key);

private:
    struct Content
    {
        QString title;
        QString body;
        NotificationActions actions;
    };
    struct Shown
    {
        uint serverId = 0;
        // The keys the notification offers; emptied once one was chosen.
        QStringList actionKeys;
    };

    void send(int id, const Content &content);
    void notify(int id, const Content &content, bool withActions, quint64 token);
    // Whether the send that took `token` is still the one wanted for `id`.
    [[nodiscard]] bool isCurrent(int id, quint64 token) const;
    void close(uint serverId);
    void reportMissingServer(const QString &why);

    QDBusConnection m_bus;
    MonotonicClock m_clock;
    // Scheduled, not yet sent: our id -> its timer.
    QHash<int, QTimer *> m_pending;
    // On screen: our id -> the server's id and what it offers.
    QHash<int, Shown> m_shown;
    // Sent and not yet answered: our id -> the token of its latest send. A
    // reply whose token is no longer here (cancelled, or sent again) closes
    // what it opened.
    QHash<int, quint64> m_sending;
    quint64 m_lastToken = 0;
    bool m_reportedMissing = false;
};
