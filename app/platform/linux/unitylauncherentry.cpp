/*
 * Publishes the taskbar state on D-Bus in two ways: show() stores it and broadcasts an Update
 * signal, and Query() answers with the stored copy. Both build their map through properties(), so
 * a dock reads the same keys either way.
 */
#include "unitylauncherentry.h"

#include <QDBusMessage>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcLauncher, "rudozu.launcher", QtInfoMsg)

UnityLauncherEntry::UnityLauncherEntry(QObject *parent)
    : UnityLauncherEntry(QDBusConnection::sessionBus(), QStringLiteral(RUDOZU_APP_ID), parent)
{ }

UnityLauncherEntry::UnityLauncherEntry(
    const QDBusConnection &bus, const QString &appId, QObject *parent)
    : TaskbarProgress(parent)
    , m_bus(bus)
    , m_appUri(u"application://"_s + appId + u".desktop"_s)
{
    // D-Bus path elements hold only letters, digits and underscores, so dots become separators and
    // dashes underscores: "org.example.my-app" gives "/org/example/my_app/LauncherEntry".
    QString path = appId;
    path.replace(u'.', u'/').replace(u'-', u'_');
    m_path = u'/' + path + u"/LauncherEntry"_s;
    if (m_bus.isConnected())
        m_registered = m_bus.registerObject(m_path, this, QDBusConnection::ExportScriptableSlots);
    if (!m_registered)
        qCDebug(lcLauncher) << "no launcher entry on the bus";
}

UnityLauncherEntry::~UnityLauncherEntry()
{
    // Registration fails when another object already holds the path; unregistering regardless
    // would take that object off the bus.
    if (m_registered)
        m_bus.unregisterObject(m_path);
}

QVariantMap UnityLauncherEntry::properties(const TaskbarState &state)
{
    return {
        { u"progress"_s, state.progress },
        { u"progress-visible"_s, state.progressVisible },
        { u"urgent"_s, state.urgent },
    };
}

void UnityLauncherEntry::show(const TaskbarState &state)
{
    m_state = state;
    if (!m_bus.isConnected())
        return;
    QDBusMessage update = QDBusMessage::createSignal(m_path, interfaceName, u"Update"_s);
    update << m_appUri << properties(state);
    m_bus.send(update);
}

QString UnityLauncherEntry::Query(QVariantMap &properties) const
{
    properties = UnityLauncherEntry::properties(m_state);
    return m_appUri;
}
