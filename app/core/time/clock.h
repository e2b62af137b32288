#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A wall-clock instant with microsecond resolution.
using WallTime = std::chrono::sys_time<std::chrono::microseconds>;

// Where "now" comes from. Code that reads the time takes a Clock so that
// tests can drive it.
class Clock
{
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual WallTime now() const = 0;
};

// The system's wall clock (std::chrono::system_clock).
class SystemClock final : public Clock
{
public:
    [[nodiscard]] WallTime now() const override;
};

// A pending one-shot wake-up; destroying the handle cancels it. A callback
// may destroy its own handle.
class WakeUp
{
public:
    virtual ~WakeUp() = default;
};

// Creates one-shot wake-ups on the calling thread's event loop.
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
// so a wake-up never comes before its moment.
class QtScheduler final : public Scheduler
{
public:
    [[nodiscard]] std::unique_ptr<WakeUp> wakeAfter(
        std::chrono::microseconds delay, std::function<void()> callback) override;
};

// Arithmetic on instants and durations that saturates instead of
// overflowing: timers may hold any duration that stored data carries.
[[nodiscard]] std::chrono::microseconds saturatingMicroseconds(std::chrono::seconds seconds);
[[nodiscard]] std::chrono::microseconds saturatingSubtract(
    std::chrono::microseconds from, std::chrono::microseconds amount);
[[nodiscard]] std::chrono::microseconds saturatingDifference(WallTime later, WallTime earlier);
