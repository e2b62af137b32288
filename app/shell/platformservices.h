#pragma once

#include <QPointer>

#include <QByteArray>

#include <functional>
#include <optional>

class Appearance;
class Clipboard;
class FileChooser;
class LinkSource;
class NotificationService;
class SleepMonitor;
class SoundPlayer;
class StatusIcon;
class TaskbarProgress;
class WakeLock;
class QWindow;

// The platform's side of the services the application uses. Each is
// registered on its own; a failed registration is logged and the others go
// on, leaving that service at its do-nothing stand-in.
class PlatformServices
{
public:
    // Registers the implementations of this platform, owned by `owner`, for
    // the program's `window`.
    void registerAll(QObject *owner, QWindow &window);

    // The value of RUDOZU_APPEARANCE: "dark" or "light" fixes the appearance
    // instead of following the desktop (screenshots, demonstrations); any
    // other value, or none, follows the desktop.
    [[nodiscard]] static std::optional<bool> appearanceOverride(const QByteArray &value);

    // Runs one registration; logs a failure with the service's name.
    static bool registerGuarded(const char *name, const std::function<void()> &registration);

    QPointer<Appearance> appearance;
    QPointer<NotificationService> notifications;
    QPointer<SoundPlayer> soundPlayer;
    QPointer<WakeLock> wakeLock;
    // The program's entry on the dock or taskbar.
    QPointer<TaskbarProgress> taskbar;
    QPointer<Clipboard> clipboard;
    // The desktop's own file chooser; may stay unavailable.
    QPointer<FileChooser> fileChooser;
    // Incoming links; start-up hands it those of the command line.
    QPointer<LinkSource> appLinks;
    // The machine's resumes from a suspend.
    QPointer<SleepMonitor> sleep;
    // The program's icon among the desktop's status icons.
    QPointer<StatusIcon> statusIcon;

private:
    // platformservices_linux.cpp or platformservices_windows.cpp.
    void registerPlatform(QObject *owner, QWindow &window);
    // Stand-ins for whatever failed, so callers never meet a null service.
    void fillGaps(QObject *owner);
};
