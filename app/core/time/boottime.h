#pragma once

// The clock that countdowns are measured on. Free of Qt, so that the Windows
// side can build and test it on its own.

#include <chrono>

#ifdef _WIN32
#include <windows.h>
#endif

// Counts from an arbitrary moment around the machine's start, goes on while
// the machine sleeps, and cannot be set: CLOCK_BOOTTIME on Linux, the
// interrupt time on Windows. Only the differences between its instants mean
// anything; they are unaffected by whatever happens to the wall clock.
struct BootClock
{
    using rep = std::chrono::microseconds::rep;
    using period = std::chrono::microseconds::period;
    using duration = std::chrono::microseconds;
    using time_point = std::chrono::time_point<BootClock, duration>;
    static constexpr bool is_steady = true;

    [[nodiscard]] static time_point now() noexcept;
};

// An instant on the boot clock.
using MonotonicTime = BootClock::time_point;

#ifdef _WIN32
namespace rudozu::win32 {

// QueryInterruptTimePrecise (Windows 10 and later): 100 ns units since the
// start, sleep included.
using InterruptTimeFunction = VOID(WINAPI *)(PULONGLONG);
using TickCountFunction = ULONGLONG(WINAPI *)();

// The system's QueryInterruptTimePrecise, or null where it does not exist.
[[nodiscard]] InterruptTimeFunction FindInterruptTimePrecise();

// The boot clock from `precise` where given, else from `ticks` (milliseconds
// since the start, sleep included, GetTickCount64).
[[nodiscard]] MonotonicTime BootTime(InterruptTimeFunction precise, TickCountFunction ticks);

} // namespace rudozu::win32
#endif
