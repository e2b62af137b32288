#pragma once

// The stand-in desktop portal (fakeportal) as a process of its own on the
// session bus of the test command, for the tests of what talks to the portal.

#include "helperprocess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>

class PortalProcess : public QProcess
{
public:
    PortalProcess() { endWithTest(*this); }

    // Starts the portal at `program` with these arguments; true once it owns
    // the portal's name.
    [[nodiscard]] bool startPortal(const QString &program, const QStringList &arguments)
    {
        start(program, arguments);
        return waitForReadyRead(5000) && readLine().trimmed() == "ready";
    }

    // Ends the portal and waits until its name has gone from the bus: the
    // next portal takes the name only then, and a connection drops a signal
    // from an owner it has not heard of yet.
    void stopPortal()
    {
        closeWriteChannel();
        if (!waitForFinished(2000))
            kill();
        waitForFinished();
        QDBusConnectionInterface *const bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY(
            !bus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value());
    }
};
