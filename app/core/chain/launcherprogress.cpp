#include "launcherprogress.h"

#include "timerrow.h"
#include "timerchain.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono;

namespace {

// The part of `row`'s set duration that its shown seconds have used up, in
// whole hundredths: a dock's bar shows no finer, and a long row then sends
// one update per hundredth instead of one per second.
double progressOf(const TimerRow &row)
{
    const seconds duration = row.initialDuration();
    if (duration <= seconds::zero())
        return 1.0;
    const double left = double(row.remainingSeconds().count()) / double(duration.count());
    const double used = std::clamp(1.0 - left, 0.0, 1.0);
    return std::floor(used * 100.0 + 1e-9) / 100.0;
}

} // namespace

LauncherProgress::LauncherProgress(
    const TimerChain &chain, QPointer<TaskbarProgress> taskbar, QObject *parent)
    : QObject(parent)
    , m_chain(chain)
    , m_taskbar(std::move(taskbar))
{
    connect(&m_chain, &TimerChain::changed, this, &LauncherProgress::update);
    connect(&m_chain, &TimerChain::activityChanged, this, &LauncherProgress::update);
    update();
}

LauncherProgress::~LauncherProgress()
{
    push({});
}

std::optional<TaskbarState> LauncherProgress::state() const
{
    if (m_chain.isPaused())
        return TaskbarState { true, 1.0, true };
    if (const TimerRow *row = m_chain.runningRow()) {
        if (row->remainingSeconds() <= seconds::zero())
            return std::nullopt;
        return TaskbarState { true, progressOf(*row), false };
    }
    return TaskbarState {};
}

void LauncherProgress::update()
{
    if (const auto now = state())
        push(*now);
}

void LauncherProgress::push(const TaskbarState &state)
{
    if (state == m_shown)
        return;
    m_shown = state;
    if (m_taskbar)
        m_taskbar->show(state);
}
