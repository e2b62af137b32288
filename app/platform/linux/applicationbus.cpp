/*
 * Claims the application's name on the session bus, turns incoming calls into Qt signals, and
 * makes the matching calls to a name's owner from a later start. claim() exports the object and
 * then asks for the name; from then on the adaptor relays each request through the ApplicationBus
 * it belongs to. forward() is the other side and needs no instance, only a connection and the id.
 * Both sides derive the object path with objectPath(), so they meet at the same place.
 */
#include "applicationbus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAppBus, "rudozu.instance", QtInfoMsg)

namespace {

constexpr auto applicationInterface = "org.freedesktop.Application";

// The interface as the bus sees it; every call becomes a signal of the
// service.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // Being a child of the service is what makes this an adaptor of it: registering the service
    // with ExportAdaptors exports the adaptor's slots, and the service deletes it.
    explicit ApplicationAdaptor(ApplicationBus *service)
        : QDBusAbstractAdaptor(service)
        , m_service(service)
    {
        setAutoRelaySignals(false);
    }

public Q_SLOTS:
    void Activate(const QVariantMap &platform_data)
    {
        Q_EMIT m_service->activateRequested(platform_data);
    }
    void Open(const QStringList &uris, const QVariantMap &platform_data)
    {
        Q_EMIT m_service->openRequested(uris, platform_data);
    }
    // The action's parameter is dropped here; receivers get only the name and the platform data.
    void ActivateAction(
        const QString &action_name, const QVariantList &parameter, const QVariantMap &platform_data)
    {
        Q_UNUSED(parameter)
        Q_EMIT m_service->actionRequested(action_name, platform_data);
    }

private:
    ApplicationBus *m_service;
};

} // namespace

ApplicationBus::ApplicationBus(const QDBusConnection &bus, const QString &appId, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_appId(appId)
{
    new ApplicationAdaptor(this);
}

ApplicationBus::~ApplicationBus()
{
    // Undone in the reverse order of claim(): the name goes first, so that nobody finds the name
    // without the interface behind it.
    if (m_owned && m_bus.isConnected())
        m_bus.unregisterService(m_appId);
    if (m_exported && m_bus.isConnected())
        m_bus.unregisterObject(objectPath(m_appId));
}

QString ApplicationBus::objectPath(const QString &appId)
{
    QString path = u'/' + appId;
    // Object paths allow no dash, so org.example.my-app gives /org/example/my_app.
    path.replace(u'.', u'/').replace(u'-', u'_');
    return path;
}

ApplicationBus::Claim ApplicationBus::claim(QString *error)
{
    // `error` must not be null; it is written only on the paths that return Failed.
    if (!m_bus.isConnected() || !m_bus.interface()) {
        *error = m_bus.lastError().isValid() ? m_bus.lastError().message()
                                             : u"not connected to a session bus"_s;
        return Claim::Failed;
    }
    // Exported before the name is taken, so that a start that sees the name
    // finds the interface behind it.
    if (!m_exported) {
        // m_exported lets a later claim() after a failed or refused one skip the export, as the
        // path is registered already.
        m_exported
            = m_bus.registerObject(objectPath(m_appId), this, QDBusConnection::ExportAdaptors);
        if (!m_exported) {
            *error = u"cannot export "_s + objectPath(m_appId);
            return Claim::Failed;
        }
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = m_bus.interface()->registerService(m_appId, QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        *error = reply.error().message();
        return Claim::Failed;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owned = true;
        qCDebug(lcAppBus) << "owns" << m_appId;
        return Claim::Owned;
    }
    // The object stays exported in this case too, until the destructor removes it.
    return Claim::Taken;
}

bool ApplicationBus::forward(const QDBusConnection &bus, const QString &appId,
    const QStringList &uris, const QVariantMap &platformData, QString *error, int timeoutMs)
{
    // The arguments have to match the method chosen: Activate takes the platform data alone, Open
    // takes the links first and the platform data second.
    const QString method = uris.isEmpty() ? u"Activate"_s : u"Open"_s;
    QDBusMessage call = QDBusMessage::createMethodCall(
        appId, objectPath(appId), QLatin1StringView(applicationInterface), method);
    if (uris.isEmpty())
        call << platformData;
    else
        call << uris << platformData;
    // Events keep flowing meanwhile: the owner may be in this very process
    // (tests), and a start that hands over shows nothing anyway.
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, timeoutMs);
    // A timeout arrives as an error message as well. Some errors carry no text, and then the
    // error's name is reported instead.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    return true;
}

QVariantMap ApplicationBus::platformDataFromEnvironment()
{
    QVariantMap data;
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    // Unset and empty variables look the same here and add no entry, so the map may be empty.
    if (!token.isEmpty())
        data.insert(u"activation-token"_s, token);
    if (!startupId.isEmpty())
        data.insert(u"desktop-startup-id"_s, startupId);
    return data;
}

QString ApplicationBus::activationToken(const QVariantMap &platformData)
{
    // The activation token is preferred over the startup id. A value that is empty or not a string
    // is passed over: a number under the first key still lets the second one answer.
    for (const auto &key : { u"activation-token"_s, u"desktop-startup-id"_s }) {
        const QVariant value = platformData.value(key);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

#include "applicationbus.moc"
