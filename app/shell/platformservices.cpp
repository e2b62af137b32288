#include "platformservices.h"

#include "lazysoundplayer.h"
#include "appearance.h"
#include "dbusnotificationservice.h"
#include "linksource.h"
#include "logindsleepmonitor.h"
#include "notificationservice.h"
#include "portalappearance.h"
#include "portalfilechooser.h"
#include "screensaverwakelock.h"
#include "sleepmonitor.h"
#include "soundplayer.h"
#include "systemclipboard.h"
#include "taskbarprogress.h"
#include "unitylauncherentry.h"
#include "wakelock.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcPlatform, "rudozu.platform", QtInfoMsg)

bool PlatformServices::registerGuarded(const char *name, const std::function<void()> &registration)
{
    try {
        // The assignment inside a registration runs only after the constructor has returned, so
        // one that throws leaves its pointer null. registerAll relies on that null, not on the
        // result returned here.
        registration();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcPlatform).noquote() << "Failed to register" << name << "-" << e.what()
                                        << "- the application may not work as expected.";
    } catch (...) {
        qCWarning(lcPlatform).noquote()
            << "Failed to register" << name << "- the application may not work as expected.";
    }
    return false;
}

std::optional<bool> PlatformServices::appearanceOverride(const QByteArray &value)
{
    // Case and surrounding blanks do not count: " Dark " becomes "dark" and gives true. An unset
    // variable arrives as an empty array and ends at nullopt.
    const QByteArray choice = value.trimmed().toLower();
    if (choice == "dark")
        return true;
    if (choice == "light")
        return false;
    return std::nullopt;
}

void PlatformServices::registerAll(QObject *owner)
{
    registerGuarded("appearance", [&] {
        // This tests whether there is an override, not which one: "light" gives an optional
        // holding false, which still enters the branch and sets prefersDark to false.
        if (const auto dark = appearanceOverride(qgetenv("RUDOZU_APPEARANCE"))) {
            auto *fixed = new FixedAppearance(owner);
            fixed->setPrefersDark(*dark);
            appearance = fixed;
        } else {
            appearance = new PortalAppearance(owner);
        }
    });
    registerGuarded("notifications", [&] { notifications = new DBusNotificationService(owner); });
    registerGuarded("sound", [&] { soundPlayer = new LazySoundPlayer(owner); });
    registerGuarded("wake lock", [&] { wakeLock = new ScreenSaverWakeLock(owner); });
    registerGuarded("launcher entry", [&] { taskbar = new UnityLauncherEntry(owner); });
    registerGuarded("clipboard", [&] { clipboard = new SystemClipboard(owner); });
    registerGuarded("file chooser", [&] { fileChooser = new PortalFileChooser(owner); });
    registerGuarded("app links", [&] { appLinks = new LinkSource(owner); });
    registerGuarded("sleep monitor", [&] { sleep = new LogindSleepMonitor(owner); });

    // Stand-ins for whatever failed, so callers never meet a null service.
    if (!appearance)
        appearance = new FixedAppearance(owner);
    if (!notifications)
        notifications = new NullNotificationService(owner);
    if (!soundPlayer)
        soundPlayer = new NullSoundPlayer(owner);
    if (!wakeLock)
        wakeLock = new NullWakeLock(owner);
    if (!taskbar)
        taskbar = new NullTaskbarProgress(owner);
    if (!sleep)
        sleep = new SleepMonitor(owner);
}
