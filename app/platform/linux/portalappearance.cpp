/*
 * Keeps one dark-or-light flag in step with the settings portal. The constructor subscribes to
 * changes and then asks for the current value without blocking; the answer arrives through the
 * watcher's signal or is fetched early by settle(), whichever is first. Both that answer and later
 * changes go through isDarkScheme() to setDark(), which alone writes the flag and emits the
 * change.
 */
#include "portalappearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcAppearance) << "no session bus: using the light theme";
        return;
    }
    // Subscribed before reading, so that a change made while the reading is under way is not
    // missed.
    bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    read << appearanceGroup << colorSchemeKey;
    m_firstReading = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(read, readTimeoutMs));
    connect(m_firstReading.get(), &QDBusPendingCallWatcher::finished, this,
        &PortalAppearance::takeFirstReading);
}

PortalAppearance::~PortalAppearance() = default;

void PortalAppearance::settle()
{
    if (!m_firstReading)
        return;
    // Blocks until the answer or the 2000 ms timeout; a finished() delivered afterwards finds
    // m_firstReading empty and does nothing.
    m_firstReading->waitForFinished();
    takeFirstReading();
}

void PortalAppearance::takeFirstReading()
{
    if (!m_firstReading)
        return;
    const QDBusMessage reply = m_firstReading->reply();
    // This may run inside the watcher's own finished(), so it is deleted later, not here.
    m_firstReading.release()->deleteLater();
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
    // A value of 1 wrapped in two variants takes two passes to reach the number.
    while (
        inner.canConvert<QDBusVariant>() && inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = inner.toUInt(&ok);
    // Other numbers, and values that are not numbers, count as light.
    return ok && scheme == 1;
}

void PortalAppearance::onSettingChanged(
    const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    // Newer than any first reading still on its way.
    if (m_firstReading)
        m_firstReading.release()->deleteLater();
    setDark(isDarkScheme(value.variant()));
}

void PortalAppearance::setDark(bool dark)
{
    // The flag starts as false, so a first reading of light emits nothing.
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT prefersDarkChanged();
}
