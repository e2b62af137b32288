#pragma once

#include "clock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

// Virtual time for tests: the clocks stand still until the scheduler is
// advanced, and advancing fires the wake-ups that fall due in time order
// (ties in the order they were created), each with the clocks set to its
// moment. Time passing moves the wall clock and the monotonic clock
// together; stepWall() sets the wall clock alone, as the user or the network
// does.
class FakeClock final : public Clock
{
public:
    // Arbitrary, fixed starting instants with a fraction of a second, so
    // that nothing depends on starting on a whole second or on the two
    // clocks agreeing.
    explicit FakeClock(WallTime start = WallTime(std::chrono::microseconds(1'700'000'000'250'000)))
        : m_now(start)
    { }

    [[nodiscard]] WallTime now() const override { return m_now; }
    [[nodiscard]] MonotonicTime monotonicNow() const override { return m_monotonic; }
    // Time passes (or goes back) to the wall-clock `instant`: both clocks
    // move by the same amount.
    void set(WallTime instant)
    {
        m_monotonic += instant - m_now;
        m_now = instant;
    }
    // The wall clock is set `step` ahead (or back); the monotonic clock does
    // not notice.
    void stepWall(std::chrono::microseconds step) { m_now += step; }

private:
    WallTime m_now;
    MonotonicTime m_monotonic { std::chrono::hours(50) + std::chrono::microseconds(125'000) };
};

class FakeScheduler final : public Scheduler
{
public:
    explicit FakeScheduler(FakeClock &clock)
        : m_clock(clock)
    { }

    [[nodiscard]] std::unique_ptr<WakeUp> wakeAfter(
        std::chrono::microseconds delay, std::function<void()> callback) override
    {
        auto pending = std::make_shared<Pending>();
        pending->due = m_clock.monotonicNow() + std::max(delay, std::chrono::microseconds::zero())
            + m_lateness;
        pending->moment
            = m_clock.monotonicNow() + std::max(delay, std::chrono::microseconds::zero());
        pending->order = m_nextOrder++;
        pending->callback = std::move(callback);
        m_pending.push_back(pending);
        return std::make_unique<Handle>(pending);
    }

    // Moves the clock forward by `duration`, firing every wake-up that falls
    // due on the way, also those that the callbacks create.
    void advance(std::chrono::microseconds duration)
    {
        const MonotonicTime target = m_clock.monotonicNow() + duration;
        while (auto next = takeNextDueBy(target)) {
            passTo(std::max(m_clock.monotonicNow(), next->due));
            ++m_fired;
            next->callback();
        }
        passTo(target);
    }
    template<typename Rep, typename Period>
    void advance(std::chrono::duration<Rep, Period> duration)
    {
        advance(std::chrono::duration_cast<std::chrono::microseconds>(duration));
    }
    // Fires what is due now (wake-ups "on the next turn of the event loop").
    void runDue() { advance(std::chrono::microseconds::zero()); }
    // Advances to the next pending wake-up and fires it with everything due
    // at the same moment; false when nothing is pending.
    bool advanceToNext()
    {
        const auto next = nextPending();
        if (!next)
            return false;
        advance(next->due - m_clock.monotonicNow());
        return true;
    }

    // The machine sleeps for `duration`: both clocks move on, and since the
    // event loop's timers count only the time awake, every pending wake-up
    // comes `duration` later than its moment. Fires nothing.
    void suspend(std::chrono::microseconds duration)
    {
        passTo(m_clock.monotonicNow() + duration);
        for (const auto &pending : m_pending)
            pending->due += duration;
    }
    // What the program does at the resume (QtScheduler::recheck): wake-ups
    // whose moment has passed come due now. Fires nothing by itself.
    void recheck()
    {
        for (const auto &pending : m_pending)
            pending->due = std::max(m_clock.monotonicNow(), pending->moment);
    }

    // Every wake-up asked for from now on fires `lateness` after its moment,
    // as on a busy event loop.
    void setLateness(std::chrono::microseconds lateness) { m_lateness = lateness; }

    [[nodiscard]] int pendingCount()
    {
        prune();
        return int(m_pending.size());
    }
    // How many wake-ups have fired since the scheduler was created.
    [[nodiscard]] int firedCount() const { return m_fired; }

private:
    struct Pending
    {
        // When it fires, and the moment it was asked for.
        MonotonicTime due;
        MonotonicTime moment;
        long long order = 0;
        std::function<void()> callback;
        bool cancelled = false;
    };
    class Handle final : public WakeUp
    {
    public:
        explicit Handle(std::weak_ptr<Pending> pending)
            : m_pending(std::move(pending))
        { }
        ~Handle() override
        {
            if (auto pending = m_pending.lock())
                pending->cancelled = true;
        }

    private:
        std::weak_ptr<Pending> m_pending;
    };

    void prune()
    {
        std::erase_if(m_pending, [](const auto &pending) { return pending->cancelled; });
    }
    std::shared_ptr<Pending> nextPending()
    {
        prune();
        const auto it = std::min_element(
            m_pending.begin(), m_pending.end(), [](const auto &a, const auto &b) {
                return std::tie(a->due, a->order) < std::tie(b->due, b->order);
            });
        return it == m_pending.end() ? nullptr : *it;
    }
    void passTo(MonotonicTime instant)
    {
        m_clock.set(m_clock.now() + (instant - m_clock.monotonicNow()));
    }
    std::shared_ptr<Pending> takeNextDueBy(MonotonicTime target)
    {
        auto next = nextPending();
        if (!next || next->due > target)
            return nullptr;
        std::erase(m_pending, next);
        return next;
    }

    FakeClock &m_clock;
    std::vector<std::shared_ptr<Pending>> m_pending;
    long long m_nextOrder = 0;
    int m_fired = 0;
    std::chrono::microseconds m_lateness {};
};
