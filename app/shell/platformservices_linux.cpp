/*
 * Constructs the Linux services, each in its own guarded registration, so that one that throws
 * does not stop those after it. No status icon is made here: statusIcon stays null until fillGaps
 * supplies the do-nothing one.
 */
#include "platformservices.h"

#include "dbusnotificationservice.h"
#include "lazysoundplayer.h"
#include "linksource.h"
#include "logindsleepmonitor.h"
#include "portalappearance.h"
#include "portalfilechooser.h"
#include "screensaverwakelock.h"
#include "systemclipboard.h"
#include "unitylauncherentry.h"

// The Linux desktop's services, over D-Bus.
void PlatformServices::registerPlatform(QObject *owner, QWindow &window)
{
    // Already set when RUDOZU_APPEARANCE fixed it; registering the portal's would replace that
    // choice.
    if (!appearance)
        registerGuarded("appearance", [&] { appearance = new PortalAppearance(owner); });
    registerGuarded("notifications", [&] { notifications = new DBusNotificationService(owner); });
    registerGuarded("sound", [&] { soundPlayer = new LazySoundPlayer(owner); });
    registerGuarded("wake lock", [&] { wakeLock = new ScreenSaverWakeLock(owner); });
    registerGuarded("launcher entry", [&] { taskbar = new UnityLauncherEntry(owner); });
    registerGuarded("clipboard", [&] { clipboard = new SystemClipboard(owner); });
    registerGuarded("file chooser", [&] {
        // The member is assigned last, so an exception before then leaves it null.
        auto *chooser = new PortalFileChooser(owner);
        chooser->setParentWindow(&window);
        fileChooser = chooser;
    });
    registerGuarded("app links", [&] { appLinks = new LinkSource(owner); });
    registerGuarded("sleep monitor", [&] { sleep = new LogindSleepMonitor(owner); });
}
