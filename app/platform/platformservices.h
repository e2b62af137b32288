#pragma once

#include <QPointer>

#include <functional>

class Appearance;
class NotificationService;
class SoundPlayer;
class WakeLock;

// The platform's side of the services the application uses. Each is
// registered on its own; a failed registration is logged and the others go
// on, leaving that service at its do-nothing stand-in.
class PlatformServices
{
public:
    static PlatformServices &instance();

    // Registers the implementations of this platform, owned by `owner`.
    void registerAll(QObject *owner);

    // Runs one registration; logs a failure with the service's name.
    static bool registerGuarded(const char *name, const std::function<void()> &registration);

    QPointer<Appearance> appearance;
    QPointer<NotificationService> notifications;
    QPointer<SoundPlayer> soundPlayer;
    QPointer<WakeLock> wakeLock;
};
