/*
 * Reads the system clocks, runs one-shot callbacks on Qt timers, and does time arithmetic that
 * stops at the limits. A wake-up lists itself in the scheduler's multimap under its due moment
 * when it is constructed, and leaves the list when it fires or is destroyed. recheck() walks that
 * list and sets every timer anew from the clock. The caller owns the wake-ups and the scheduler
 * holds plain pointers to them, so whichever goes first has to cut the link.
 */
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

MonotonicTime SystemClock::monotonicNow() const
{
    return BootClock::now();
}

// One wake-up: its moment, its callback and the single-shot timer that
// fires it. Deleting the timer's context object cancels the timer.
class QtScheduler::Pending final : public WakeUp
{
public:
    // m_entry keeps this wake-up's own place in the list. Multimap iterators stay valid while
    // other entries come and go, so unlist() removes exactly this one even when several share a
    // moment.
    Pending(QtScheduler &scheduler, MonotonicTime due, std::function<void()> callback)
        : m_scheduler(&scheduler)
        , m_callback(std::move(callback))
        , m_entry(scheduler.m_pending.emplace(due, this))
    { }
    ~Pending() override { unlist(); }
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;

    void arm(microseconds delay)
    {
        // Replacing the context deletes the old one and its timer with it, so arming again moves
        // the wake-up instead of adding a second firing.
        m_context = std::make_unique<QObject>();
        // Rounded up: 1500 us waits 2 ms, since 1 ms would end before the moment.
        const auto rounded = ceil<milliseconds>(std::max(delay, microseconds::zero()));
        const int msec = int(std::min<milliseconds::rep>(rounded.count(), INT_MAX));
        QTimer::singleShot(msec, Qt::PreciseTimer, m_context.get(), [this] { fire(); });
    }

    // The scheduler goes first: nothing fires any more.
    void detach()
    {
        m_context.reset();
        m_scheduler = nullptr;
    }

private:
    void fire()
    {
        // Unlisted before the callback runs, so that a recheck() from inside it cannot arm this
        // wake-up again.
        unlist();
        // The callback may destroy this wake-up.
        const std::function<void()> callback = std::move(m_callback);
        callback();
    }
    void unlist()
    {
        if (!m_scheduler)
            return;
        m_scheduler->m_pending.erase(m_entry);
        m_scheduler = nullptr;
    }

    QtScheduler *m_scheduler;
    std::function<void()> m_callback;
    std::multimap<MonotonicTime, Pending *>::iterator m_entry;
    std::unique_ptr<QObject> m_context;
};

QtScheduler::QtScheduler(const Clock &clock)
    : m_clock(clock)
{ }

QtScheduler::~QtScheduler()
{
    // Wake-ups may outlive the scheduler. Detached ones have no scheduler pointer, so their
    // destructors do not reach for a list that is gone.
    const auto pending = std::move(m_pending);
    for (const auto &entry : pending)
        entry.second->detach();
}

std::unique_ptr<WakeUp> QtScheduler::wakeAfter(microseconds delay, std::function<void()> callback)
{
    delay = std::max(delay, microseconds::zero());
    const MonotonicTime due = saturatingAdd(m_clock.monotonicNow(), delay);
    auto wakeUp = std::make_unique<Pending>(*this, due, std::move(callback));
    wakeUp->arm(delay);
    return wakeUp;
}

void QtScheduler::recheck()
{
    // Wake-ups due at once are posted in the order of their moments, and
    // fire in that order on the next turns of the event loop.
    const MonotonicTime now = m_clock.monotonicNow();
    for (const auto &[due, pending] : m_pending)
        pending->arm(due <= now ? microseconds::zero() : saturatingDifference(due, now));
}

namespace {
constexpr auto maxRep = std::numeric_limits<microseconds::rep>::max();
constexpr auto minRep = std::numeric_limits<microseconds::rep>::min();
} // namespace

microseconds saturatingMicroseconds(seconds value)
{
    // The most whole seconds that fit: with a 64-bit count 9,223,372,036,854, and one second more
    // gives maxRep.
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
    // Only a negative amount can push the result past the upper end, so its sign tells which limit
    // was crossed.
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

microseconds saturatingDifference(MonotonicTime later, MonotonicTime earlier)
{
    microseconds::rep result = 0;
    if (__builtin_sub_overflow(
            later.time_since_epoch().count(), earlier.time_since_epoch().count(), &result))
        result = later > earlier ? maxRep : minRep;
    return microseconds(result);
}

MonotonicTime saturatingAdd(MonotonicTime instant, microseconds amount)
{
    microseconds::rep result = 0;
    if (__builtin_add_overflow(instant.time_since_epoch().count(), amount.count(), &result))
        result = amount.count() > 0 ? maxRep : minRep;
    return MonotonicTime(microseconds(result));
}
