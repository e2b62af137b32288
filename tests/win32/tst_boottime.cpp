// The boot clock on Windows: the interrupt time where the system has
// QueryInterruptTimePrecise, GetTickCount64 elsewhere; both count the time
// the machine sleeps.

#include "boottime.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace rudozu::win32;

namespace {

VOID WINAPI FixedInterruptTime(PULONGLONG time)
{
    // 3 days, 4.5678901 s, in 100 ns units.
    *time = 3ULL * 86400 * 10'000'000 + 45'678'901;
}

ULONGLONG WINAPI FixedTickCount()
{
    return 259'204'567;
}

ULONGLONG WINAPI UnusedTickCount()
{
    ADD_FAILURE() << "GetTickCount64 read although the interrupt time exists";
    return 0;
}

TEST(BootTime, ReadsEitherSourceInMicroseconds)
{
    EXPECT_EQ(BootTime(FixedInterruptTime, UnusedTickCount).time_since_epoch(),
        microseconds(259'204'567'890));
    EXPECT_EQ(BootTime(nullptr, FixedTickCount).time_since_epoch(), microseconds(259'204'567'000));
}

TEST(BootTime, BothSourcesShowTheSameClock)
{
    const InterruptTimeFunction precise = FindInterruptTimePrecise();
    if (!precise)
        GTEST_SKIP() << "no QueryInterruptTimePrecise on this system";
    const MonotonicTime fromTicks = BootTime(nullptr, GetTickCount64);
    const MonotonicTime fromInterrupts = BootTime(precise, GetTickCount64);
    // The tick count moves in steps of up to 16 ms.
    EXPECT_LT(abs(fromInterrupts - fromTicks), 100ms);
}

// Against the performance counter over the same interval: the tick count
// behind the fallback moves in steps of about 16 ms.
TEST(BootTime, MovesAtThePaceOfThePerformanceCounter)
{
    LARGE_INTEGER frequency {}, start {}, end {};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    QueryPerformanceCounter(&start);
    const MonotonicTime before = BootClock::now();
    Sleep(100);
    const MonotonicTime after = BootClock::now();
    QueryPerformanceCounter(&end);
    const microseconds counted((end.QuadPart - start.QuadPart) * 1'000'000 / frequency.QuadPart);
    EXPECT_GE(counted, 100ms);
    EXPECT_LT(abs((after - before) - counted), 40ms);
}

} // namespace
