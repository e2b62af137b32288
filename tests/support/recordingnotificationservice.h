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
        friend bool operator==(const Scheduled &, const Scheduled &) = default;
    };

    using NotificationService::NotificationService;

    void schedule(
        int id, const QString &title, const QString &body, std::chrono::microseconds delay) override
    {
        pending.removeIf([id](const Scheduled &s) { return s.id == id; });
        pending.append({ id, title, body, delay });
        scheduled.append({ id, title, body, delay });
    }
    void cancelAll() override
    {
        pending.clear();
        ++cancelAllCount;
    }

    // What would still show: scheduled since the last cancelAll.
    QList<Scheduled> pending;
    // Every schedule call.
    QList<Scheduled> scheduled;
    int cancelAllCount = 0;
};
