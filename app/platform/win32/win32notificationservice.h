#pragma once

#include "boottime.h"
#include "notificationservice.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QTimer;
class QWindow;

namespace rudozu::win32 {
class TrayNotifier;
}

// Notifications as balloons of the notification area's icon, which the
// program adds for them (Shell_NotifyIconW). Each pending one is a timer of
// ours that shows it when the boot clock reaches its moment, looking at the
// clock at least once a second so that a suspend does not delay it. Balloons
// carry no buttons: the actions are not offered.
class Win32NotificationService final : public NotificationService
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32NotificationService)

public:
    // The icon belongs to `window`'s native window.
    explicit Win32NotificationService(QWindow *window, QObject *parent = nullptr);
    ~Win32NotificationService() override;

    void schedule(int id, const QString &title, const QString &body,
        std::chrono::microseconds delay, const NotificationActions &actions = {}) override;
    // A balloon on screen cannot be taken back alone; it offers nothing that
    // could act, so only what is pending goes.
    void cancel(int id) override;
    void cancelAll() override;

private:
    void show(const QString &title, const QString &body);

    QPointer<QWindow> m_window;
    std::unique_ptr<rudozu::win32::TrayNotifier> m_tray;
    QHash<int, QTimer *> m_pending;
};
