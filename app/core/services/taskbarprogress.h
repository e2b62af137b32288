#pragma once

#include <QObject>

// What the taskbar or dock shows on the program's entry: a progress bar of
// the row that counts down and a request for attention.
struct TaskbarState
{
    bool progressVisible = false;
    // 0 to 1.
    double progress = 0.0;
    bool urgent = false;

    friend bool operator==(const TaskbarState &, const TaskbarState &) = default;
};

// Shows a TaskbarState on the desktop's entry of the program.
class TaskbarProgress : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Called only when the state differs from the one shown last; the
    // entry starts out cleared.
    virtual void show(const TaskbarState &state) = 0;
};

// Used where the desktop has no such entry.
class NullTaskbarProgress final : public TaskbarProgress
{
    Q_OBJECT

public:
    using TaskbarProgress::TaskbarProgress;
    void show(const TaskbarState &) override { }
};
