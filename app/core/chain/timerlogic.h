#pragma once

#include "appsettings.h"
#include "clock.h"
#include "soundplayer.h"
#include "timerlist.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// When the alert last sounded, shared by the timers that ring together: a
// timer whose deadline had passed by then, such as the rows that complete
// together after the machine slept, does not ring again.
struct AlertHistory
{
    std::optional<MonotonicTime> lastAlert;
};

// What a countdown needs from outside: the time, wake-ups, the alert sound
// and the user's settings at the moment a timer completes. The clock and the
// scheduler are never null and outlive every timer that uses them; without
// an alert history every completion rings.
struct TimerServices
{
    Clock *clock = nullptr;
    Scheduler *scheduler = nullptr;
    QPointer<SoundPlayer> soundPlayer;
    std::function<Settings()> settings;
    std::shared_ptr<AlertHistory> alerts;
};

// Counts one timer down against the monotonic clock, so that setting the
// wall clock changes nothing and the time the machine slept counts. The
// remaining time is the amount at the last start minus the time since that
// start, read from the clock on every wake-up and never accumulated. The
// engine wakes exactly when the shown value (whole seconds, rounded up)
// changes, and completes at the first wake-up with no time left, that is at
// the deadline or, after a suspend, as soon as the program runs again: it
// stops, plays the alert when the settings ask for sound (unless an alert
// sounded since the deadline) and reports completion.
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
    // timer before it in a chain), so that a late start loses no time. A
    // timer whose time was used up by then completes on the next turn of the
    // event loop, with that deadline: after a suspend a chain catches up as
    // if the program had been awake. An instant in the future counts from
    // now.
    void startFrom(MonotonicTime instant);
    // Pauses, keeping the time left at this moment.
    void stop();
    // Stops without completing and restores the set duration.
    void reset();
    // Sets both the set duration and the time left; ignored while running.
    void updateDuration(std::chrono::seconds duration);
    // Cancels any pending wake-up; the engine is not used afterwards.
    void cancelWakeUp();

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
    [[nodiscard]] std::optional<MonotonicTime> lastDeadline() const { return m_lastDeadline; }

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
    std::optional<MonotonicTime> m_startTime;
    std::optional<MonotonicTime> m_lastDeadline;
    std::unique_ptr<WakeUp> m_wakeUp;
};

// "MM:SS": whole minutes not wrapped at 60, each number at least two digits.
// A negative count shows as 00:00.
[[nodiscard]] QString formatMinutesSeconds(std::chrono::seconds total);
