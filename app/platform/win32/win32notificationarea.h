#pragma once

#include "statusicon.h"

#include <QPointer>
#include <QString>

#include <windows.h>

#include <memory>

class QWindow;

namespace rudozu::win32 {
class NotificationArea;
}

// The program's icon in Windows' notification area: the chain's place while
// it runs (its tooltip, its menu) and the balloons of the notifications
// where Windows shows no toasts. Its clicks come to a message-only window of
// its own; the menu opens over the program's window.
class Win32NotificationArea final : public StatusIcon
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32NotificationArea)

public:
    explicit Win32NotificationArea(QWindow *window, QObject *parent = nullptr);
    ~Win32NotificationArea() override;

    void setShown(bool shown) override;
    void setToolTip(const QString &text) override;
    void setRunning(bool running) override;

    // A balloon of the icon, which shows the icon for it meanwhile.
    bool showBalloon(const QString &title, const QString &body);
    void hideBalloon();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void openMenu(POINT at);
    void syncIcon();

    QPointer<QWindow> m_window;
    HWND m_messages = nullptr;
    std::unique_ptr<rudozu::win32::NotificationArea> m_area;
    QString m_toolTip;
    bool m_shown = false;
    bool m_running = false;
    bool m_balloon = false;
};
