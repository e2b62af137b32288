#pragma once

#include "boottime.h"
#include "notificationservice.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QTimer;
class Win32NotificationArea;

namespace rudozu::win32 {
class ToastNotifier;
}

// Windows' toast notifications, with their buttons, where Windows has them
// for the program (Windows 10 and later, with the program's Start-menu
// shortcut, which carries its AppUserModelID); elsewhere (under Wine, from a
// folder never installed) the balloon of the program's notification-area
// icon, without buttons. Each pending one is a timer of ours that shows it
// when the boot clock reaches its moment, looking at the clock at least
// once a second so that a suspend does not delay it.
class Win32NotificationService final : public NotificationService
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32NotificationService)

public:
    Win32NotificationService(Win32NotificationArea &area, QObject *parent = nullptr);
    ~Win32NotificationService() override;

    void initialize() override;
    void schedule(int id, const QString &title, const QString &body,
        std::chrono::microseconds delay, const NotificationActions &actions = {}) override;
    void cancel(int id) override;
    void cancelAll() override;

    // Whether notifications show as toasts (or as balloons).
    [[nodiscard]] bool showsToasts() const { return bool(m_toasts); }

private:
    struct Content
    {
        QString title;
        QString body;
        NotificationActions actions;
    };
    void show(int id, const Content &content);

    QPointer<Win32NotificationArea> m_area;
    std::unique_ptr<rudozu::win32::ToastNotifier> m_toasts;
    QHash<int, QTimer *> m_pending;
    // The notification whose balloon shows, if one does.
    int m_balloonId = -1;
};
