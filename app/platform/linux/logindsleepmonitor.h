#pragma once

#include "sleepmonitor.h"

#include <QDBusConnection>

// Hears logind's PrepareForSleep (org.freedesktop.login1.Manager on the
// system bus): its `false` is the resume. Only the owner of logind's name is
// heard. A system without a system bus or without logind is logged once, and
// reports nothing.
class LogindSleepMonitor final : public SleepMonitor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogindSleepMonitor)

public:
    static inline const QString service = QStringLiteral("org.freedesktop.login1");
    static inline const QString path = QStringLiteral("/org/freedesktop/login1");
    static inline const QString interface = QStringLiteral("org.freedesktop.login1.Manager");

    // Listens on the system bus.
    explicit LogindSleepMonitor(QObject *parent = nullptr);
    explicit LogindSleepMonitor(const QDBusConnection &bus, QObject *parent = nullptr);
    ~LogindSleepMonitor() override;

    // Whether the signal is subscribed to.
    [[nodiscard]] bool isListening() const { return m_listening; }

private Q_SLOTS:
    void onPrepareForSleep(bool start);

private:
    QDBusConnection m_bus;
    bool m_listening = false;
};
