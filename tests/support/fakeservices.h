#pragma once

#include "chainservices.h"
#include "fakeclock.h"
#include "recordingnotificationservice.h"
#include "recordingsoundplayer.h"
#include "recordingwakelock.h"
#include "timerlogic.h"

// Every service of the countdown and the chain as a fake: virtual time, and
// recorders for the sound, the notifications and the wake lock. `settings`
// is read at each completion.
struct FakeServices
{
    FakeClock clock;
    FakeScheduler scheduler { clock };
    RecordingSoundPlayer sound;
    RecordingNotificationService notifications;
    RecordingWakeLock wakeLock;
    Settings settings;

    [[nodiscard]] TimerServices timers()
    {
        return { &clock, &scheduler, &sound, [this] { return settings; }, {} };
    }
    [[nodiscard]] ChainServices chain() { return { timers(), &notifications, &wakeLock }; }
};
