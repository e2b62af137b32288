#pragma once

#include "taskbarprogress.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

// The program's entry in docks and task managers (KDE Plasma, Dash to Dock,
// Plank and others) through the com.canonical.Unity.LauncherEntry signal
// Update(app_uri, properties): "progress" (0..1) with "progress-visible", and
// "urgent". The same state answers a dock's Query() at the object path, so
// that a dock started later catches up. Signals go out only when show() is
// called, so an idle program sends nothing.
class UnityLauncherEntry final : public TaskbarProgress
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnityLauncherEntry)
    Q_CLASSINFO("D-Bus Interface", "com.canonical.Unity.LauncherEntry")

public:
    static inline const QString interfaceName = QStringLiteral("com.canonical.Unity.LauncherEntry");

    // Talks to the session bus, for the desktop entry `appId`.
    explicit UnityLauncherEntry(QObject *parent = nullptr);
    UnityLauncherEntry(const QDBusConnection &bus, const QString &appId, QObject *parent = nullptr);
    ~UnityLauncherEntry() override;

    void show(const TaskbarState &state) override;

    // "application://<appId>.desktop".
    [[nodiscard]] QString appUri() const { return m_appUri; }
    // "/org/example/rudozu/LauncherEntry" for "org.example.rudozu".
    [[nodiscard]] QString objectPath() const { return m_path; }
    [[nodiscard]] static QVariantMap properties(const TaskbarState &state);

public Q_SLOTS:
    // What the entry shows now, for a dock that asks: (app_uri, properties).
    Q_SCRIPTABLE QString Query(QVariantMap &properties) const;

private:
    QDBusConnection m_bus;
    QString m_appUri;
    QString m_path;
    TaskbarState m_state;
    bool m_registered = false;
};
