#include "portalappearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAppearance, "rudozu.appearance", QtInfoMsg)

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceGroup = u"org.freedesktop.appearance"_s;
const QString colorSchemeKey = u"color-scheme"_s;

// A portal that has to be started on demand answers in about half a second.
constexpr int readTimeoutMs = 2000;

} // namespace

PortalAppearance::PortalAppearance(QObject *parent)
    : Appearance(parent)
    , m_bus(QDBusConnection::sessionBus())
{
    if (!m_bus.isConnected()) {
        qCInfo(lcAppearance) << "no session bus: using the light theme";
        return;
    }
    // QDBusConnection::connect() finds the slot's parameter types by name,
    // which Qt 6.4 knows for QDBusMessage only once a message has been
    // taken apart: before that the connection fails and no match rule
    // reaches the bus, so that no change would ever arrive.
    qRegisterMetaType<QDBusMessage>();
    if (!m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
            SLOT(onSettingChanged(QDBusMessage))))
        qCWarning(lcAppearance) << "cannot follow the desktop's changes of light and dark:"
                                << m_bus.lastError().message();

    // A portal that restarts announces nothing: its scheme is read anew.
    auto *watcher = new QDBusServiceWatcher(
        portalService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) {
            if (newOwner.isEmpty()) {
                qCInfo(lcAppearance) << "the settings portal went away: using the light theme";
                m_reading.reset();
                setDark(false);
            } else if (!m_reading) {
                read();
            }
        });
    read();
}

PortalAppearance::~PortalAppearance() = default;

void PortalAppearance::read()
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    message << appearanceGroup << colorSchemeKey;
    m_reading = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(message, readTimeoutMs));
    connect(
        m_reading.get(), &QDBusPendingCallWatcher::finished, this, &PortalAppearance::takeReading);
}

void PortalAppearance::settle()
{
    if (!m_reading)
        return;
    m_reading->waitForFinished();
    takeReading();
}

void PortalAppearance::takeReading()
{
    if (!m_reading)
        return;
    const QDBusMessage reply = m_reading->reply();
    m_reading.release()->deleteLater();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcAppearance) << "no settings portal, using the light theme:"
                             << reply.errorMessage();
        return;
    }
    qCDebug(lcAppearance) << "color-scheme" << reply.arguments().constFirst();
    setDark(isDarkScheme(reply.arguments().constFirst()));
}

bool PortalAppearance::isDarkScheme(const QVariant &value)
{
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    switch (inner.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        return inner.toLongLong() == 1;
    default:
        // A text, a truth value, a structure: not the number the portal defines.
        return false;
    }
}

void PortalAppearance::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(0).toString() != appearanceGroup
        || arguments.at(1).toString() != colorSchemeKey)
        return;
    // Newer than any reading still on its way.
    m_reading.reset();
    qCDebug(lcAppearance) << "color-scheme changed to" << arguments.at(2);
    setDark(isDarkScheme(arguments.at(2)));
}

void PortalAppearance::setDark(bool dark)
{
    // The flag starts as false, so a first reading of light emits nothing.
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT prefersDarkChanged();
}
