/*
 * Turns logind's sleep signal into resumed(). The constructor subscribes on the given bus, the
 * slot lets through only the end of a suspend, and the destructor undoes the subscription.
 */
#include "logindsleepmonitor.h"

#include <QDBusError>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSleep, "rudozu.sleep", QtInfoMsg)

LogindSleepMonitor::LogindSleepMonitor(QObject *parent)
    : LogindSleepMonitor(QDBusConnection::systemBus(), parent)
{ }

LogindSleepMonitor::LogindSleepMonitor(const QDBusConnection &bus, QObject *parent)
    : SleepMonitor(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        qCInfo(lcSleep) << "No system bus: timers catch up after a suspend at their next wake-up";
        return;
    }
    // Subscribing needs no logind yet: the bus delivers the signal once a
    // process owns its name.
    m_listening = m_bus.connect(
        service, path, interface, u"PrepareForSleep"_s, this, SLOT(onPrepareForSleep(bool)));
    if (!m_listening)
        qCInfo(lcSleep) << "Cannot listen to logind:" << m_bus.lastError().message();
}

LogindSleepMonitor::~LogindSleepMonitor()
{
    // False when the bus was not connected or the subscription failed; there is nothing to undo
    // then.
    if (m_listening) {
        m_bus.disconnect(
            service, path, interface, u"PrepareForSleep"_s, this, SLOT(onPrepareForSleep(bool)));
    }
}

void LogindSleepMonitor::onPrepareForSleep(bool start)
{
    // The signal comes twice for each suspend: true before it, false after it.
    if (start)
        return;
    qCInfo(lcSleep) << "Resumed from a suspend";
    Q_EMIT resumed();
}
