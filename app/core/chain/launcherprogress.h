#pragma once

#include "taskbarprogress.h"

#include <QObject>
#include <QPointer>

#include <optional>

class TimerChain;

// The chain on the taskbar: while a row counts down, its progress (the shown
// seconds gone of its set duration); while the chain waits at a step, the
// finished row full and a request for attention; otherwise nothing. The
// chain reports a change once per shown second while a row counts down and
// never while it is idle, and only a state that differs from the last one
// reaches the taskbar.
class LauncherProgress : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LauncherProgress)

public:
    // `chain` outlives this; `taskbar` may be null.
    LauncherProgress(
        const TimerChain &chain, QPointer<TaskbarProgress> taskbar, QObject *parent = nullptr);
    // Clears the entry if it shows anything.
    ~LauncherProgress() override;

    // Nothing while the running row has reached its end and the chain has
    // not yet heard of its completion.
    [[nodiscard]] std::optional<TaskbarState> state() const;
    [[nodiscard]] TaskbarState shown() const { return m_shown; }

private:
    void update();
    void push(const TaskbarState &state);

    const TimerChain &m_chain;
    QPointer<TaskbarProgress> m_taskbar;
    TaskbarState m_shown;
};
