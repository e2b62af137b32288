#include "platformservices.h"

#include "appearance.h"
#include "linksource.h"
#include "notificationservice.h"
#include "sleepmonitor.h"
#include "soundplayer.h"
#include "statusicon.h"
#include "taskbarprogress.h"
#include "wakelock.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcPlatform, "rudozu.platform", QtInfoMsg)

bool PlatformServices::registerGuarded(const char *name, const std::function<void()> &registration)
{
    // The registration runs before this returns, so its lambda may capture the caller's locals by
    // reference. Pointers it set before throwing stay set.
    try {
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
    const QByteArray choice = value.trimmed().toLower();
    if (choice == "dark")
        return true;
    if (choice == "light")
        return false;
    return std::nullopt;
}

void PlatformServices::registerAll(QObject *owner, QWindow &window)
{
    // Tests whether there is a choice, not which: "light" gives an optional holding false and
    // still enters here.
    if (const auto dark = appearanceOverride(qgetenv("RUDOZU_APPEARANCE"))) {
        auto *fixed = new FixedAppearance(owner);
        fixed->setPrefersDark(*dark);
        appearance = fixed;
    }
    registerPlatform(owner, window);
    fillGaps(owner);
}

void PlatformServices::fillGaps(QObject *owner)
{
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
    if (!statusIcon)
        statusIcon = new NullStatusIcon(owner);
}
