#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

// A button on a notification: `key` comes back through actionInvoked,
// `label` is what the user reads.
struct NotificationAction
{
    QString key;
    QString label;
    friend bool operator==(const NotificationAction &, const NotificationAction &) = default;
};
using NotificationActions = QList<NotificationAction>;

// Desktop notifications shown at a given moment while the window is in the
// background.
class NotificationService : public QObject
{
    Q_OBJECT

public:
    // The key of a click on the notification itself.
    static inline const QString defaultActionKey = QStringLiteral("default");

    using QObject::QObject;

    // Called once at start-up before the first frame.
    virtual void initialize() { }
    // Shows {title, body} after `delay`, identified by `id`; a pending one
    // with the same id is replaced. `actions` are offered where the desktop
    // can (defaultActionKey for a click on the notification); elsewhere the
    // notification shows without them.
    virtual void schedule(int id, const QString &title, const QString &body,
        std::chrono::microseconds delay, const NotificationActions &actions = {})
        = 0;
    // Cancels what is pending under `id` and closes what is shown under it.
    virtual void cancel(int id) = 0;
    // Cancels what is pending and closes what is shown.
    virtual void cancelAll() = 0;

Q_SIGNALS:
    // The user chose action `key` of notification `id`: at most once per
    // notification shown, and never after cancel() or cancelAll() took it
    // away.
    void actionInvoked(int id, const QString &key);
};

// Used where no desktop service exists.
class NullNotificationService final : public NotificationService
{
    Q_OBJECT

public:
    using NotificationService::NotificationService;
    void schedule(int, const QString &, const QString &, std::chrono::microseconds,
        const NotificationActions & = {}) override
    { }
    void cancel(int) override { }
    void cancelAll() override { }
};
