#pragma once

// The desktop's own settings portal, as a GNOME session has it:
// xdg-desktop-portal with its GTK back end, which reads the desktop's choices
// through GSettings and dconf, all started on demand on a bus of the test's
// own, with a home, configuration and runtime folder of their own. The
// test changes the desktop's colour scheme as a user's settings do.

#include "privatebus.h"

#include <QProcess>
#include <QTemporaryDir>

class DesktopPortal
{
    Q_DISABLE_COPY_MOVE(DesktopPortal)

public:
    DesktopPortal() = default;

    // Starts the bus; an empty result, or why the portal cannot run here.
    [[nodiscard]] QString start()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral(
                "the portal's GTK back end needs an X display (run under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
            return QStringLiteral("gsettings is not installed (scripts/deps.sh installs it)");
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        for (const char *folder : { "home", "config", "cache", "runtime" })
            QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_home.filePath(QStringLiteral("home")));
        m_environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(
            QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_environment.insert(
            QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        // The back end that xdg-desktop-portal picks for this desktop.
        m_environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        m_environment.remove(QStringLiteral("GSETTINGS_BACKEND"));
        const QString why
            = m_bus.start({ QStringLiteral("org.freedesktop.portal.Desktop"),
                              QStringLiteral("org.freedesktop.impl.portal.desktop.gtk"),
                              QStringLiteral("ca.desrt.dconf") },
                m_environment);
        if (!why.isEmpty())
            return why;
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        return {};
    }

    [[nodiscard]] QString address() const { return m_bus.address(); }

    // The desktop's choice, as GNOME's settings set it: "default",
    // "prefer-dark" or "prefer-light".
    [[nodiscard]] bool setColorScheme(const QString &scheme)
    {
        QProcess gsettings;
        gsettings.setProcessEnvironment(m_environment);
        gsettings.setProcessChannelMode(QProcess::ForwardedChannels);
        gsettings.start(QStringLiteral("gsettings"),
            { QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                QStringLiteral("color-scheme"), scheme });
        return gsettings.waitForFinished(10000) && gsettings.exitStatus() == QProcess::NormalExit
            && gsettings.exitCode() == 0;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    PrivateBus m_bus;
};
