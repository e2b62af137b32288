#pragma once

#include "wakelock.h"

#include <QDBusConnection>
#include <QStringList>

#include <optional>

// Keeps the screen from locking through the freedesktop screen saver
// (org.freedesktop.ScreenSaver Inhibit/UnInhibit). Holds at most one
// inhibition, keeps its cookie, and releases it when disabled or destroyed.
// Calls are asynchronous; a bus without a screen saver is reported once and
// otherwise ignored.
class ScreenSaverWakeLock final : public WakeLock
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenSaverWakeLock)

public:
    static inline const QString applicationName = QStringLiteral("Rudozu");
    static inline const QString reason = QStringLiteral("A timer is counting down");
    // Desktops publish the interface at one or both of these paths.
    static inline const QStringList objectPaths
        = { QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver") };

    // Talks to the session bus.
    explicit ScreenSaverWakeLock(QObject *parent = nullptr);
    explicit ScreenSaverWakeLock(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ScreenSaverWakeLock() override;

    void setEnabled(bool enabled) override;

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // True while the screen saver holds an inhibition of ours.
    [[nodiscard]] bool isHeld() const { return m_cookie.has_value(); }

Q_SIGNALS:
    // The screen saver has taken (true) or been asked to drop (false) our
    // inhibition.
    void heldChanged(bool held);

private:
    // Asks at objectPaths[pathIndex]; on an error tries the next path until
    // `attempt` has gone through all of them.
    void inhibit(int pathIndex, int attempt = 0);
    void release();
    void reportMissingService(const QString &why);

    QDBusConnection m_bus;
    bool m_enabled = false;
    bool m_inhibiting = false;
    std::optional<uint> m_cookie;
    QString m_cookiePath;
    // The path that answered last; tried first next time.
    int m_pathIndex = 0;
    bool m_reportedMissing = false;
};
