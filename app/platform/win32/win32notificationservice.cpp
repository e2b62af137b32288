#include "win32notificationservice.h"

#include "servicecores.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using namespace std::chrono;

Q_LOGGING_CATEGORY(lcWin32Notifications, "rudozu.notifications", QtInfoMsg)

namespace {

constexpr milliseconds longestWait { 1000 };

milliseconds waitFor(MonotonicTime deadline)
{
    const auto left = ceil<milliseconds>(deadline - BootClock::now());
    return std::clamp(left, milliseconds(0), longestWait);
}

} // namespace

Win32NotificationService::Win32NotificationService(QWindow *window, QObject *parent)
    : NotificationService(parent)
    , m_window(window)
{ }

Win32NotificationService::~Win32NotificationService() = default;

void Win32NotificationService::schedule(
    int id, const QString &title, const QString &body, microseconds delay, const NotificationActions &)
{
    delete m_pending.take(id);
    const MonotonicTime deadline = BootClock::now() + delay;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, id, timer, deadline, title, body] {
        if (BootClock::now() < deadline) {
            timer->start(waitFor(deadline));
            return;
        }
        m_pending.remove(id);
        timer->deleteLater();
        show(title, body);
    });
    m_pending.insert(id, timer);
    timer->start(waitFor(deadline));
}

void Win32NotificationService::cancel(int id)
{
    delete m_pending.take(id);
}

void Win32NotificationService::cancelAll()
{
    qDeleteAll(m_pending);
    m_pending.clear();
    if (m_tray)
        m_tray->CancelAll();
}

void Win32NotificationService::show(const QString &title, const QString &body)
{
    if (!m_tray) {
        if (!m_window) {
            qCWarning(lcWin32Notifications) << "no window to show a notification for";
            return;
        }
        m_tray = std::make_unique<rudozu::win32::TrayNotifier>(
            reinterpret_cast<HWND>(m_window->winId()));
    }
    if (!m_tray->Show(title.toStdWString(), body.toStdWString()))
        qCWarning(lcWin32Notifications) << "the notification area did not take the notification";
}
