/*
 * Shows notifications through the desktop's D-Bus notification server, each after its delay, and
 * can cancel them at any stage. An id moves through three tables: m_pending holds its timer,
 * m_sending the token of its latest send while the server's answers are awaited, and m_shown the
 * server's id once it is up. Calls to the server are asynchronous, so each answer is checked
 * against m_sending before it is used. initialize() subscribes to the server's signals; without
 * it, closed notifications are not forgotten and actions are not heard.
 */
#include "dbusnotificationservice.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono;

Q_LOGGING_CATEGORY(lcNotifications, "rudozu.notifications", QtInfoMsg)

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;

// Let the server decide how long a notification stays.
constexpr int serverDefaultExpiry = -1;

// `now + delay` without overflow: far futures end at the largest instant.
MonotonicTime addSaturating(MonotonicTime now, microseconds delay)
{
    if (delay <= microseconds::zero())
        return now;
    // Compared with the room left rather than added first, because the sum itself could overflow.
    const auto room = MonotonicTime::max() - now;
    return delay >= room ? MonotonicTime::max() : now + delay;
}

// Milliseconds until `deadline`, rounded up so that the wait never ends
// early, and at most DBusNotificationService::longestWait.
int waitFor(MonotonicTime deadline, MonotonicTime now)
{
    if (deadline <= now)
        return 0;
    // 1500 us left gives 2 ms. A longer wait than the cap is served in pieces, the timer's handler
    // starting the next one.
    const auto left = ceil<milliseconds>(deadline - now);
    return int(std::min(left, DBusNotificationService::longestWait).count());
}

} // namespace

DBusNotificationService::DBusNotificationService(QObject *parent)
    : DBusNotificationService(QDBusConnection::sessionBus(), {}, parent)
{ }

// An empty `clock` means the boot clock; a caller can pass its own to control when deadlines are
// reached.
DBusNotificationService::DBusNotificationService(
    const QDBusConnection &bus, MonotonicClock clock, QObject *parent)
    : NotificationService(parent)
    , m_bus(bus)
    , m_clock(clock ? std::move(clock) : MonotonicClock(&BootClock::now))
{ }

DBusNotificationService::~DBusNotificationService() = default;

void DBusNotificationService::initialize()
{
    if (!m_bus.isConnected()) {
        reportMissingServer(u"no session bus"_s);
        return;
    }
    // Forget notifications that the user or the server closed, so that a
    // later cancel does not close whatever the server gave their ids to.
    m_bus.connect(service, path, interface, u"NotificationClosed"_s, this,
        SLOT(onNotificationClosed(uint, uint)));
    // Only the owner of the server's name is heard: the connection filters
    // the signal by its sender.
    m_bus.connect(
        service, path, interface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
}

void DBusNotificationService::schedule(int id, const QString &title, const QString &body,
    microseconds delay, const NotificationActions &actions)
{
    // Scheduling an id again replaces its waiting timer; take() gives null for an unknown id, and
    // deleting null does nothing. A notification already shown under the id stays up until the new
    // one is sent.
    delete m_pending.take(id);

    const MonotonicTime deadline = addSaturating(m_clock(), delay);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    const Content content { title, body, actions };
    // The deadline is fixed once and the clock read again at each timeout, so a timer that ends
    // before the deadline, as after a capped wait, only starts another wait. The content is
    // captured by value, since the caller's strings may be gone by then.
    connect(timer, &QTimer::timeout, this, [this, timer, id, content, deadline] {
        const MonotonicTime now = m_clock();
        if (now < deadline) {
            timer->start(waitFor(deadline, now));
            return;
        }
        m_pending.remove(id);
        // Not deleted directly, because this runs inside the timer's own signal.
        timer->deleteLater();
        send(id, content);
    });
    m_pending.insert(id, timer);
    // Even a delay of zero or less goes through the timer, so nothing is sent from inside
    // schedule().
    timer->start(waitFor(deadline, m_clock()));
}

void DBusNotificationService::cancel(int id)
{
    delete m_pending.take(id);
    // A call under way cannot be taken back. Without its entry here its answer no longer counts as
    // current, and the handler in notify() closes what the server put up.
    m_sending.remove(id);
    const auto shown = m_shown.constFind(id);
    if (shown != m_shown.cend()) {
        close(shown->serverId);
        m_shown.erase(shown);
    }
}

void DBusNotificationService::cancelAll()
{
    m_sending.clear();
    qDeleteAll(m_pending);
    m_pending.clear();
    for (const Shown &shown : std::as_const(m_shown))
        close(shown.serverId);
    m_shown.clear();
}

void DBusNotificationService::send(int id, const Content &content)
{
    if (!m_bus.isConnected()) {
        reportMissingServer(u"no session bus"_s);
        return;
    }
    // Tokens are not reused, so an answer can be matched to one particular send and not merely to
    // its id.
    const quint64 token = ++m_lastToken;
    m_sending.insert(id, token);
    // Without actions there is nothing to ask the server about, which saves a round trip.
    if (content.actions.isEmpty()) {
        notify(id, content, false, token);
        return;
    }
    const QDBusMessage ask
        = QDBusMessage::createMethodCall(service, path, interface, u"GetCapabilities"_s);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, id, content, token](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            // Cancelled or sent again during the question: this send ends here, before anything is
            // on the screen.
            if (!isCurrent(id, token))
                return;
            const QDBusPendingReply<QStringList> reply = *call;
            // A server that cannot tell gets the notification without them.
            const bool actions = !reply.isError() && reply.value().contains(u"actions"_s);
            notify(id, content, actions, token);
        });
}

bool DBusNotificationService::isCurrent(int id, quint64 token) const
{
    // Say id 7 is sent with token 1, cancelled and sent again with token 2: the late answer to
    // token 1 finds an entry for 7 but a different token, so it is not current.
    const auto sending = m_sending.constFind(id);
    return sending != m_sending.cend() && *sending == token;
}

void DBusNotificationService::notify(
    int id, const Content &content, bool withActions, quint64 token)
{
    QStringList actions;
    QStringList keys;
    if (withActions) {
        for (const NotificationAction &action : content.actions) {
            // The protocol wants one flat list in which keys and labels alternate: key, label,
            // key, label.
            actions << action.key << action.label;
            // Kept for onActionInvoked(), which accepts only these keys. If the server does not
            // support actions, the list stays empty and no key is accepted.
            keys << action.key;
        }
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(service, path, interface, u"Notify"_s);
    // The icon of the desktop entry, and the entry itself so that the desktop
    // groups the notifications under the program.
    const QString appId = QStringLiteral(RUDOZU_APP_ID);
    const QVariantMap hints { { u"desktop-entry"_s, appId } };
    // The order and types are those of the Notify method: name, id to replace, icon, title, body,
    // actions, hints, expiry. Passing the server id of a notification still shown makes the server
    // update that one in place.
    notify << applicationName << m_shown.value(id).serverId << appId << content.title
           << content.body << actions << hints << serverDefaultExpiry;

    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, id, token, keys](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusPendingReply<uint> reply = *call;
            // Read before the entry is removed, since the removal would make every answer look
            // outdated.
            const bool current = isCurrent(id, token);
            if (current)
                m_sending.remove(id);
            if (reply.isError()) {
                reportMissingServer(reply.error().message());
                return;
            }
            const uint serverId = reply.value();
            if (!current) {
                // Cancelled while the server was putting it up. (Sent again
                // instead: the newer one takes its place.)
                if (!m_sending.contains(id))
                    close(serverId);
                return;
            }
            // Overwrites the entry of a replaced notification, so its keys are those of the new
            // content. It is recorded before the signal, so a receiver that cancels the id finds
            // it.
            m_shown.insert(id, { serverId, keys });
            qCDebug(lcNotifications) << "shown" << id << "as" << serverId;
            Q_EMIT shown(id, serverId);
        });
}

void DBusNotificationService::close(uint serverId)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(service, path, interface, u"CloseNotification"_s);
    message << serverId;
    // The answer does not matter: a notification that is gone already is
    // answered with an error.
    m_bus.asyncCall(message);
}

void DBusNotificationService::onNotificationClosed(uint serverId, uint reason)
{
    // The table is keyed by our own ids, so the server's id has to be searched for. An id that is
    // not found changes nothing.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it.value().serverId == serverId) {
            qCDebug(lcNotifications) << "closed" << it.key() << "reason" << reason;
            m_shown.erase(it);
            return;
        }
    }
}

void DBusNotificationService::onActionInvoked(uint serverId, const QString &key)
{
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it.value().serverId != serverId)
            continue;
        // One answer per notification, and only one it offered.
        if (!it.value().actionKeys.contains(key)) {
            qCDebug(lcNotifications) << "ignored action" << key << "of" << it.key();
            return;
        }
        // Clearing the keys makes a second answer fail the check above, while the entry itself
        // stays so that cancel() can still close the notification.
        it.value().actionKeys.clear();
        // Copied out because a receiver may cancel the notification, which erases the entry behind
        // `it`. For the same reason the loop is left right after the signal.
        const int id = it.key();
        qCDebug(lcNotifications) << "action" << key << "of" << id;
        Q_EMIT actionInvoked(id, key);
        return;
    }
    qCDebug(lcNotifications) << "ignored action" << key << "of a notification not ours";
}

void DBusNotificationService::reportMissingServer(const QString &why)
{
    // Only the first reason is logged; otherwise each finished timer would repeat the warning.
    if (m_reportedMissing)
        return;
    m_reportedMissing = true;
    qCWarning(lcNotifications).noquote()
        << "desktop notifications are not available, timers will finish unannounced in the"
           " background:"
        << why;
}
