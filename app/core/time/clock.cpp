#include "clock.h"

#include <QObject>
#include <QTimer>

#include <climits>
#include <limits>

using namespace std::chrono;

WallTime SystemClock::now() const
{
    return floor<microseconds>(system_clock::now());
}

namespace {

// Owns the context object of one single-shot timer: deleting the context
// cancels the timer.
class QtWakeUp final : public WakeUp
{
public:
    QtWakeUp() = default;
    QtWakeUp(const QtWakeUp &) = delete;
    QtWakeUp &operator=(const QtWakeUp &) = delete;

    QObject context;
};

} // namespace

std::unique_ptr<WakeUp> QtScheduler::wakeAfter(microseconds delay, std::function<void()> callback)
{
    auto wakeUp = std::make_unique<QtWakeUp>();
    const auto rounded = ceil<milliseconds>(std::max(delay, microseconds::zero()));
    const int msec = int(std::min<milliseconds::rep>(rounded.count(), INT_MAX));
    QTimer::singleShot(msec, Qt::PreciseTimer, &wakeUp->context, std::move(callback));
    return wakeUp;
}

namespace {
constexpr auto maxRep = std::numeric_limits<microseconds::rep>::max();
constexpr auto minRep = std::numeric_limits<microseconds::rep>::min();
} // namespace

microseconds saturatingMicroseconds(seconds value)
{
    constexpr seconds::rep limit = maxRep / 1'000'000;
    if (value.count() > limit)
        return microseconds(maxRep);
    if (value.count() < -limit)
        return microseconds(minRep);
    return value;
}

microseconds saturatingSubtract(microseconds from, microseconds amount)
{
    microseconds::rep result = 0;
    if (__builtin_sub_overflow(from.count(), amount.count(), &result))
        result = amount.count() < 0 ? maxRep : minRep;
    return microseconds(result);
}

microseconds saturatingDifference(WallTime later, WallTime earlier)
{
    microseconds::rep result = 0;
    if (__builtin_sub_overflow(
            later.time_since_epoch().count(), earlier.time_since_epoch().count(), &result))
        result = later > earlier ? maxRep : minRep;
    return microseconds(result);
}
