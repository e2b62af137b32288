#pragma once

#include "taskbarprogress.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <memory>

class QWindow;
struct ITaskbarList3;

namespace rudozu::win32 {
class TaskbarButton;
}

// The program's taskbar button (ITaskbarList3): the running row's progress,
// paused and flashing while the chain waits at a step, cleared when nothing
// runs. What it showed comes back when Explorer makes the button anew
// ("TaskbarButtonCreated", after Explorer restarted).
class Win32TaskbarProgress final : public TaskbarProgress, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32TaskbarProgress)

public:
    explicit Win32TaskbarProgress(QWindow *window, QObject *parent = nullptr);
    ~Win32TaskbarProgress() override;

    void show(const TaskbarState &state) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    rudozu::win32::TaskbarButton *button();

    QPointer<QWindow> m_window;
    ITaskbarList3 *m_list = nullptr;
    std::unique_ptr<rudozu::win32::TaskbarButton> m_button;
    unsigned m_buttonCreated = 0;
};
