/*
 * Reads a clock that counts from system start and goes on counting during sleep, in microseconds
 * on either platform.
 */
#include "boottime.h"

#ifndef _WIN32
#include <time.h>
#endif

using namespace std::chrono;

#ifdef _WIN32

namespace rudozu::win32 {

InterruptTimeFunction FindInterruptTimePrecise()
{
    // A module without the function is passed over for the next name; null at the end makes
    // BootTime() use the tick count.
    for (const wchar_t *name : { L"kernelbase.dll", L"api-ms-win-core-realtime-l1-1-1.dll" }) {
        HMODULE module = GetModuleHandleW(name);
        if (!module)
            module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module)
            continue;
        if (const FARPROC found = GetProcAddress(module, "QueryInterruptTimePrecise"))
            return reinterpret_cast<InterruptTimeFunction>(reinterpret_cast<void *>(found));
    }
    return nullptr;
}

MonotonicTime BootTime(InterruptTimeFunction precise, TickCountFunction ticks)
{
    if (precise) {
        ULONGLONG hundredNanoseconds = 0;
        precise(&hundredNanoseconds);
        // Ten units of 100 ns make a microsecond: 12345678 becomes 1234567, the rest cut off.
        return MonotonicTime(microseconds(static_cast<long long>(hundredNanoseconds / 10)));
    }
    return MonotonicTime(milliseconds(static_cast<long long>(ticks())));
}

} // namespace rudozu::win32

BootClock::time_point BootClock::now() noexcept
{
    // Looked up on the first call only.
    static const rudozu::win32::InterruptTimeFunction precise
        = rudozu::win32::FindInterruptTimePrecise();
    return rudozu::win32::BootTime(precise, GetTickCount64);
}

#else

BootClock::time_point BootClock::now() noexcept
{
    timespec ts {};
    // CLOCK_BOOTTIME exists since Linux 2.6.39 and cannot fail with a valid
    // clock id and pointer.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // The cast drops what is below a microsecond: 2 s and 1999 ns give 2000001.
    return time_point(duration_cast<microseconds>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec)));
}

#endif
