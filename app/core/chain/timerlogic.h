#pragma once

#include "clock.h"
#include "settings.h"
#include "soundplayer.h"
#include "timerliststate.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class LocaleSettings;

// What a countdown needs from outside: the time, wake-ups, the alert sound
// and the user's settings at the moment a timer completes. The clock, the
// scheduler and the locale are never null and outlive every timer that uses
// them.
struct TimerServices
{
    Clock *clock = nullptr;
    Scheduler *scheduler = nullptr;
    QPointer<SoundPlayer> soundPlayer;
    std::function<Settings()> settings;
    // The language of the texts a row makes (its default name).
    const LocaleSettings *locale = nullptr;
};

// Counts one timer down against the wall clock. The remaining time is the
// amount at the last start minus the time since that start, read from the
// clock on every wake-up and never accumulated. The
// engine wakes exactly when the shown value (whole seconds, rounded up)
// changes, and completes at the first wake-up with no time left, that is at
// the deadline: it stops, plays the alert when the settings ask for sound
// and reports completion.
class TimerLogic
{
public:
    static constexpr std::chrono::seconds defaultDuration = TimerEntry::defaultDuration;

    TimerLogic(TimerServices services, std::function<void()> onComplete,
        std::function<void()> onTick, std::chrono::seconds initialDuration = defaultDuration);
    ~TimerLogic();
    TimerLogic(const TimerLogic &) = delete;
    TimerLogic &operator=(const TimerLogic &) = delete;

    // Starts or resumes counting. A timer with no time left starts again from
    // its set duration; one whose set duration is 0 or less completes on the
    // next turn of the event loop.
    void start();
    // The same, but counting as if started at `instant` (the deadline of the
    // timer before it in a chain), so that a late start loses no time. An
    // instant in the future, or one so long ago that no time would be left,
    // counts from now instead: a machine that slept does not rush through
    // what follows.
    void startFrom(WallTime instant);
    // Pauses, keeping the time left at this moment.
    void stop();
    // Stops without completing and restores the set duration.
    void reset();
    // Sets both the set duration and the time left; ignored while running.
    void updateDuration(std::chrono::seconds duration);
    // Cancels any pending wake-up; the engine is not used afterwards.
    void dispose();

    [[nodiscard]] bool isRunning() const { return m_startTime.has_value(); }
    [[nodiscard]] std::chrono::seconds initialDuration() const { return m_initialDuration; }
    // Exact time left, read from the clock while running; 0 or less once
    // finished.
    [[nodiscard]] std::chrono::microseconds remainingTime() const;
    // Whole seconds left, rounded up: what the timer shows. 0 exactly when no
    // time is left.
    [[nodiscard]] std::chrono::seconds remainingSeconds() const;

    // The instant at which the last run reached zero, kept until the next
    // start; none for a timer that has not completed.
    [[nodiscard]] std::optional<WallTime> lastDeadline() const { return m_lastDeadline; }

    // Whole seconds rounded up, never below 0.
    [[nodiscard]] static std::chrono::seconds shownSeconds(std::chrono::microseconds remaining);

private:
    void arm();
    void wake();
    void complete();
    [[nodiscard]] Settings currentSettings() const;

    TimerServices m_services;
    std::function<void()> m_onComplete;
    std::function<void()> m_onTick;
    std::chrono::seconds m_initialDuration;
    // Time left while stopped; the amount at the start while running.
    std::chrono::microseconds m_remaining;
    // Present exactly while running.
    std::optional<WallTime> m_startTime;
    std::optional<WallTime> m_lastDeadline;
    std::unique_ptr<WakeUp> m_wakeUp;
};

// "MM:SS": whole minutes not wrapped at 60, each number at least two digits.
// A negative count shows as 00:00.
[[nodiscard]] QString formatMinutesSeconds(std::chrono::seconds total);
