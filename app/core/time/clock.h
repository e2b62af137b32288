#pragma once

#include "boottime.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>

// A wall-clock instant with microsecond resolution.
using WallTime = std::chrono::sys_time<std::chrono::microseconds>;

// Where "now" comes from. Code that reads the time takes a Clock so that
// tests can drive it. There are two clocks: the wall clock, which says what
// time it is and which the user or the network may set at any moment, and
// the monotonic clock, which only measures: countdowns and wake-ups run on
// it, and what the user reads as a time of day comes from the wall clock.
class Clock
{
public:
    virtual ~Clock() = default;
    // The wall clock.
    [[nodiscard]] virtual WallTime now() const = 0;
    // The monotonic clock: never set, and counting while the machine sleeps.
    [[nodiscard]] virtual MonotonicTime monotonicNow() const = 0;
};

// The system's wall clock (std::chrono::system_clock) and its boot clock.
class SystemClock final : public Clock
{
public:
    [[nodiscard]] WallTime now() const override;
    [[nodiscard]] MonotonicTime monotonicNow() const override;
};

// A pending one-shot wake-up; destroying the handle cancels it. A callback
// may destroy its own handle.
class WakeUp
{
public:
    virtual ~WakeUp() = default;
};

// Creates one-shot wake-ups on the calling thread's event loop. Delays are
// measured on the monotonic clock.
class Scheduler
{
public:
    virtual ~Scheduler() = default;
    // Calls `callback` once, `delay` from now (a delay of zero or less: on
    // the next turn of the event loop, never from inside this call).
    [[nodiscard]] virtual std::unique_ptr<WakeUp> wakeAfter(
        std::chrono::microseconds delay, std::function<void()> callback)
        = 0;
};

// Wake-ups on precise Qt timers. Delays are rounded up to whole milliseconds,
// so a wake-up never comes before its moment. Qt's timers count only the time
// the machine is awake, so after a suspend they come late by the time it
// slept; recheck() at the resume fires at once every wake-up whose moment on
// the clock's monotonic timeline has passed meanwhile, in the order of their
// moments, and sets the others to their remaining time.
class QtScheduler final : public Scheduler
{
public:
    // `clock` outlives the scheduler.
    explicit QtScheduler(const Clock &clock);
    ~QtScheduler() override;
    QtScheduler(const QtScheduler &) = delete;
    QtScheduler &operator=(const QtScheduler &) = delete;

    [[nodiscard]] std::unique_ptr<WakeUp> wakeAfter(
        std::chrono::microseconds delay, std::function<void()> callback) override;
    void recheck();

private:
    class Pending;

    const Clock &m_clock;
    // Every wake-up that has not fired, by its moment.
    std::multimap<MonotonicTime, Pending *> m_pending;
};

// Arithmetic on instants and durations that saturates instead of
// overflowing: timers may hold any duration that stored data carries.
[[nodiscard]] std::chrono::microseconds saturatingMicroseconds(std::chrono::seconds seconds);
[[nodiscard]] std::chrono::microseconds saturatingSubtract(
    std::chrono::microseconds from, std::chrono::microseconds amount);
[[nodiscard]] std::chrono::microseconds saturatingDifference(WallTime later, WallTime earlier);
[[nodiscard]] std::chrono::microseconds saturatingDifference(
    MonotonicTime later, MonotonicTime earlier);
// `instant + amount`, at the ends of the timeline where that leaves it.
[[nodiscard]] MonotonicTime saturatingAdd(MonotonicTime instant, std::chrono::microseconds amount);
