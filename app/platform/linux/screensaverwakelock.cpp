#include "screensaverwakelock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWakeLock, "rudozu.wakelock", QtInfoMsg)

namespace {

const QString service = u"org.freedesktop.ScreenSaver"_s;
const QString interface = u"org.freedesktop.ScreenSaver"_s;

// Inhibit is answered at once by a live screen saver; a hung one must not
// keep a reply pending for the bus's default 25 s.
constexpr int inhibitTimeoutMs = 5000;

void sendUnInhibit(const QDBusConnection &bus, const QString &path, uint cookie)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, u"UnInhibit"_s);
    message << cookie;
    // Nothing to do with the answer.
    bus.asyncCall(message);
}

} // namespace

ScreenSaverWakeLock::ScreenSaverWakeLock(QObject *parent)
    : ScreenSaverWakeLock(QDBusConnection::sessionBus(), parent)
{ }

ScreenSaverWakeLock::ScreenSaverWakeLock(const QDBusConnection &bus, QObject *parent)
    : WakeLock(parent)
    , m_bus(bus)
{ }

ScreenSaverWakeLock::~ScreenSaverWakeLock()
{
    // An Inhibit still on its way is released by its reply handler, which
    // outlives this object.
    m_enabled = false;
    if (m_cookie)
        sendUnInhibit(m_bus, m_cookiePath, *m_cookie);
}

void ScreenSaverWakeLock::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        if (!m_cookie && !m_inhibiting)
            inhibit(m_pathIndex);
    } else if (m_cookie) {
        release();
    }
    // Disabled while an Inhibit is on its way: its reply releases it.
}

void ScreenSaverWakeLock::inhibit(int pathIndex, int attempt)
{
    if (!m_bus.isConnected()) {
        reportMissingService(u"no session bus"_s);
        return;
    }
    const QString path = objectPaths.at(pathIndex);
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, u"Inhibit"_s);
    message << applicationName << reason;
    m_inhibiting = true;

    // Not parented to this object: a reply that comes after it is gone
    // still gives its cookie back.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, inhibitTimeoutMs));
    const QPointer<ScreenSaverWakeLock> self(this);
    const QDBusConnection bus = m_bus;
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [self, bus, path, pathIndex, attempt](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusPendingReply<uint> reply = *call;
            if (!self) {
                if (!reply.isError())
                    sendUnInhibit(bus, path, reply.value());
                return;
            }
            self->m_inhibiting = false;
            if (reply.isError()) {
                if (reply.error().type() != QDBusError::ServiceUnknown
                    && attempt + 1 < objectPaths.size()) {
                    if (self->m_enabled)
                        self->inhibit((pathIndex + 1) % objectPaths.size(), attempt + 1);
                    return;
                }
                self->reportMissingService(reply.error().message());
                return;
            }
            self->m_pathIndex = pathIndex;
            self->m_cookie = reply.value();
            self->m_cookiePath = path;
            qCDebug(lcWakeLock) << "inhibited, cookie" << reply.value();
            Q_EMIT self->heldChanged(true);
            if (!self->m_enabled)
                self->release();
        });
}

void ScreenSaverWakeLock::release()
{
    const uint cookie = *m_cookie;
    m_cookie.reset();
    sendUnInhibit(m_bus, m_cookiePath, cookie);
    qCDebug(lcWakeLock) << "released, cookie" << cookie;
    Q_EMIT heldChanged(false);
}

void ScreenSaverWakeLock::reportMissingService(const QString &why)
{
    if (m_reportedMissing)
        return;
    m_reportedMissing = true;
    qCWarning(lcWakeLock).noquote()
        << "cannot keep the screen awake while a timer runs, no screen saver service:" << why;
}
