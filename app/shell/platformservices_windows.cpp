/*
 * Constructs the Windows services, each registration guarded on its own, so that one that throws
 * does not stop those after it. The notification area, taskbar entry and file chooser are also
 * given the program's window.
 */
#include "platformservices.h"

#include "linksource.h"
#include "systemclipboard.h"
#include "win32appearance.h"
#include "win32filechooser.h"
#include "win32notificationarea.h"
#include "win32notificationservice.h"
#include "win32sleepmonitor.h"
#include "win32soundplayer.h"
#include "win32taskbarprogress.h"
#include "win32wakelock.h"

// Windows' own services, over Win32.
void PlatformServices::registerPlatform(QObject *owner, QWindow &window)
{
    if (!appearance)
        registerGuarded("appearance", [&] { appearance = new Win32Appearance(owner); });
    // The notification area's icon shows the chain and, without toasts, the
    // notifications' balloons.
    registerGuarded("notification area", [&] {
        // The area comes first because the notification service is built on a reference to it. If
        // that service's constructor throws, statusIcon is already set and stays, while
        // notifications is left null for fillGaps to fill.
        auto *area = new Win32NotificationArea(&window, owner);
        statusIcon = area;
        notifications = new Win32NotificationService(*area, owner);
    });
    registerGuarded("taskbar", [&] { taskbar = new Win32TaskbarProgress(&window, owner); });
    registerGuarded("sound", [&] { soundPlayer = new Win32SoundPlayer(owner); });
    registerGuarded("wake lock", [&] { wakeLock = new Win32WakeLock(owner); });
    registerGuarded("clipboard", [&] { clipboard = new SystemClipboard(owner); });
    registerGuarded("file chooser", [&] { fileChooser = new Win32FileChooser(&window, owner); });
    registerGuarded("app links", [&] { appLinks = new LinkSource(owner); });
    registerGuarded("sleep monitor", [&] { sleep = new Win32SleepMonitor(owner); });
}
