#pragma once

// A D-Bus bus daemon of the test's own. It starts no service on demand but
// those the test names, so that nothing else the machine has installed (a
// notification daemon started on demand, say) answers in place of what the
// test puts there, and nothing the test starts meets other tests' services.

#include "helperprocess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class PrivateBus
{
    Q_DISABLE_COPY_MOVE(PrivateBus)

public:
    PrivateBus() = default;
    ~PrivateBus() { stop(); }

    // Starts the daemon; an empty result, or why not. The services named in
    // `activatable` are started on demand as the machine's service files
    // say, with `environment` (that of the test by default).
    [[nodiscard]] QString start(const QStringList &activatable = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return QStringLiteral("dbus-daemon is not installed (scripts/deps.sh installs it)");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        QByteArray serviceDir;
        if (!activatable.isEmpty()) {
            const QString folder = m_dir.filePath(QStringLiteral("services"));
            QDir().mkpath(folder);
            for (const QString &name : activatable) {
                const QString file = name + QStringLiteral(".service");
                if (!QFile::copy(QStringLiteral("/usr/share/dbus-1/services/") + file,
                        folder + QLatin1Char('/') + file))
                    return name + QStringLiteral(" is not installed (scripts/deps.sh installs it)");
            }
            serviceDir = "\n  <servicedir>" + folder.toUtf8() + "</servicedir>";
        }
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the bus configuration");
        config.write(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)"
            + m_dir.path().toUtf8() + "</listen>" + serviceDir + R"(
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        config.close();
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithTest(m_daemon);
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForStarted())
            return QStringLiteral("dbus-daemon did not start");
        while (!m_daemon.canReadLine()) {
            if (!m_daemon.waitForReadyRead(10000))
                return QStringLiteral("dbus-daemon told no address");
        }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        return {};
    }

    void stop()
    {
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        m_connections.clear();
        stopProcess(m_daemon);
    }

    [[nodiscard]] QString address() const { return m_address; }

    // A connection of its own to this bus, as another process would have.
    [[nodiscard]] QDBusConnection connect(const QString &name)
    {
        const QString unique = name + QLatin1Char('@') + m_address;
        m_connections.append(unique);
        return QDBusConnection::connectToBus(m_address, unique);
    }

    // The environment for a helper process that talks to this bus.
    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return environment;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// Sends one call and waits for its answer while the event loop runs. A bus
// delivers the messages of one sender in order, so every earlier call from
// `bus` to the same destination has then been handled and its reply seen.
inline bool roundTrip(const QDBusConnection &bus, const QString &service, const QString &path,
    const QString &interface, const QString &method)
{
    QDBusPendingCallWatcher watcher(
        bus.asyncCall(QDBusMessage::createMethodCall(service, path, interface, method)));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    return finished.wait(5000) || !finished.isEmpty();
}

// A connection of its own to a private bus, as another program has, for
// an object of the test that stands in for that program's service. What it
// registers leaves the bus with it.
class BusPeer
{
    Q_DISABLE_COPY_MOVE(BusPeer)

public:
    BusPeer(PrivateBus &bus, const QString &name)
        : connection(bus.connect(name))
    { }

    ~BusPeer()
    {
        for (const QString &service : std::as_const(m_services))
            connection.unregisterService(service);
        for (const QString &path : std::as_const(m_paths))
            connection.unregisterObject(path);
        QDBusConnection::disconnectFromBus(connection.name());
    }

    // Exports the slots of `object` at `path`.
    [[nodiscard]] bool registerObject(const QString &path, QObject *object)
    {
        m_paths.append(path);
        return connection.registerObject(path, object, QDBusConnection::ExportAllSlots);
    }

    [[nodiscard]] bool registerService(const QString &service)
    {
        m_services.append(service);
        return connection.registerService(service);
    }

    QDBusConnection connection;

private:
    QStringList m_paths;
    QStringList m_services;
};

// For initTestCase(): starts `bus`, or skips the whole test with the reason
// where no bus daemon can be had.
#define START_PRIVATE_BUS_OR_SKIP(bus)                                                             \
    do {                                                                                           \
        const QString whyNotStarted = (bus).start();                                               \
        if (!whyNotStarted.isEmpty())                                                              \
            QSKIP(qPrintable(whyNotStarted));                                                      \
    } while (false)

// For initTestCase() of a test that meets other processes on the session
// bus of the test command: skips the whole test where there is none.
#define REQUIRE_SESSION_BUS_OR_SKIP()                                                              \
    do {                                                                                           \
        if (!QDBusConnection::sessionBus().isConnected())                                          \
            QSKIP("needs a session bus (the test command runs the tests under dbus-run-session)"); \
    } while (false)

// A round trip to the bus daemon itself.
inline bool roundTripToBus(const QDBusConnection &bus)
{
    return roundTrip(bus, QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId"));
}
