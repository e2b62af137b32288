#pragma once

#include "notificationservice.h"
#include "timerlogic.h"
#include "wakelock.h"

#include <QPointer>

// Everything the chain reaches outside itself.
struct ChainServices
{
    TimerServices timers;
    QPointer<NotificationService> notifications;
    QPointer<WakeLock> wakeLock;
};
