/*
 * Holds notifications back until their moment on the boot clock, then hands them to Windows as
 * toasts, or as balloons of the notification area. initialize() has to run first for toasts, since
 * without it m_toasts is null and show() goes straight to the balloon. schedule() keeps one timer
 * per id in m_pending; when the deadline is reached the timer leaves the table and show() picks
 * the way out. cancel() and cancelAll() deal with both stages, the waiting timer and what is
 * already on screen.
 */
#include "win32notificationservice.h"

#include "servicecores.h"
#include "toastnotifier.h"
#include "win32notificationarea.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace std::chrono;

Q_LOGGING_CATEGORY(lcWin32Notifications, "rudozu.notifications", QtInfoMsg)

namespace {

constexpr milliseconds longestWait { 1000 };

// Rounding up keeps the last wait from ending a fraction of a millisecond early, and a deadline
// already past gives 0. With 2500 ms left the waits are about 1000, 1000 and 500 ms.
milliseconds waitFor(MonotonicTime deadline)
{
    const auto left = ceil<milliseconds>(deadline - BootClock::now());
    return std::clamp(left, milliseconds(0), longestWait);
}

} // namespace

Win32NotificationService::Win32NotificationService(Win32NotificationArea &area, QObject *parent)
    : NotificationService(parent)
    , m_area(&area)
{ }

Win32NotificationService::~Win32NotificationService() = default;

void Win32NotificationService::initialize()
{
    const QPointer<Win32NotificationService> self(this);
    // A click comes on a thread of Windows'; it is told on this one.
    m_toasts = rudozu::win32::ToastNotifier::Create(
        QStringLiteral(RUDOZU_WINDOWS_AUMID).toStdWString(),
        [self](int id, const std::wstring &argument) {
            const QString key = QString::fromStdWString(argument);
            QMetaObject::invokeMethod(
                self.data(),
                [self, id, key] {
                    if (self)
                        Q_EMIT self->actionInvoked(id, key);
                },
                Qt::QueuedConnection);
        });
    qCDebug(lcWin32Notifications) << "notifications as" << (m_toasts ? "toasts" : "balloons");
}

void Win32NotificationService::schedule(int id, const QString &title, const QString &body,
    microseconds delay, const NotificationActions &actions)
{
    // Scheduling an id again replaces its pending timer; for an unknown id take() gives null, and
    // deleting that does nothing.
    delete m_pending.take(id);
    const MonotonicTime deadline = BootClock::now() + delay;
    const Content content { title, body, actions };
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, id, timer, deadline, content] {
        if (BootClock::now() < deadline) {
            timer->start(waitFor(deadline));
            return;
        }
        m_pending.remove(id);
        // This lambda runs inside the timer's own signal, so the timer may go only after control
        // is back in the event loop.
        timer->deleteLater();
        show(id, content);
    });
    m_pending.insert(id, timer);
    timer->start(waitFor(deadline));
}

void Win32NotificationService::show(int id, const Content &content)
{
    if (m_toasts) {
        std::vector<rudozu::win32::ToastButton> buttons;
        for (const NotificationAction &action : content.actions) {
            // The default action is no button: its key goes to ToastXml separately.
            if (action.key != defaultActionKey)
                buttons.push_back({ action.label.toStdWString(), action.key.toStdWString() });
        }
        const std::wstring xml = rudozu::win32::ToastXml(content.title.toStdWString(),
            content.body.toStdWString(), defaultActionKey.toStdWString(), buttons);
        if (m_toasts->Show(id, xml)) {
            qCDebug(lcWin32Notifications).noquote()
                << "toast" << id << ":" << content.title << "-" << content.body;
            return;
        }
        qCWarning(lcWin32Notifications) << "Windows did not show a toast; balloons from now on";
        // Dropping the notifier makes the change last for the run, and this same notification
        // falls through to the balloon below.
        m_toasts.reset();
    }
    if (m_area && m_area->showBalloon(content.title, content.body)) {
        m_balloonId = id;
        qCDebug(lcWin32Notifications).noquote()
            << "balloon" << id << ":" << content.title << "-" << content.body;
        return;
    }
    qCWarning(lcWin32Notifications) << "the notification area did not take the notification";
}

void Win32NotificationService::cancel(int id)
{
    delete m_pending.take(id);
    if (m_toasts)
        m_toasts->Hide(id);
    // One balloon is remembered, the latest: after 3 and then 5, cancelling 3 leaves the balloon
    // of 5 alone.
    if (id == m_balloonId && m_area) {
        m_area->hideBalloon();
        m_balloonId = -1;
    }
}

void Win32NotificationService::cancelAll()
{
    qDeleteAll(m_pending);
    m_pending.clear();
    if (m_toasts)
        m_toasts->HideAll();
    if (m_area)
        m_area->hideBalloon();
    m_balloonId = -1;
}
