#pragma once

#include <QObject>
#include <QString>

#include <chrono>

// Desktop notifications shown at a given moment while the window is in the
// background.
class NotificationService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Called once at start-up before the first frame.
    virtual void initialize() { }
    // Shows {title, body} after `delay`, identified by `id`; a pending one
    // with the same id is replaced.
    virtual void schedule(
        int id, const QString &title, const QString &body, std::chrono::microseconds delay)
        = 0;
    // Cancels what is pending and closes what is shown.
    virtual void cancelAll() = 0;
};

// Used where no desktop service exists.
class NullNotificationService final : public NotificationService
{
    Q_OBJECT

public:
    using NotificationService::NotificationService;
    void schedule(int, const QString &, const QString &, std::chrono::microseconds) override { }
    void cancelAll() override { }
};
