#pragma once

#include "notificationservice.h"

#include <QList>

// Remembers what was scheduled and when everything was cancelled.
class RecordingNotificationService final : public NotificationService
{
    Q_OBJECT

public:
    struct Scheduled
    {
        int id = 0;
        QString title;
        QString body;
        std::chrono::microseconds delay {};
        NotificationActions actions;
        friend bool operator==(const Scheduled &, const Scheduled &) = default;
    };

    using NotificationService::NotificationService;

    void schedule(int id, const QString &title, const QString &body,
        std::chrono::microseconds delay, const NotificationActions &actions = {}) override
    {
        pending.removeIf([id](const Scheduled &s) { return s.id == id; });
        pending.append({ id, title, body, delay, actions });
        scheduled.append({ id, title, body, delay, actions });
    }
    // The user chose `key` on notification `id`.
    void invoke(int id, const QString &key) { Q_EMIT actionInvoked(id, key); }
    void cancel(int id) override
    {
        pending.removeIf([id](const Scheduled &s) { return s.id == id; });
        cancelled.append(id);
    }
    void cancelAll() override
    {
        pending.clear();
        ++cancelAllCount;
    }

    // What would still show: scheduled since the last cancel of its id.
    QList<Scheduled> pending;
    // Every schedule call.
    QList<Scheduled> scheduled;
    // The ids given to cancel(), in order.
    QList<int> cancelled;
    int cancelAllCount = 0;
};
