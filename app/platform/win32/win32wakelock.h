#pragma once

#include "servicecores.h"
#include "wakelock.h"

// Keeps the display on while a row runs (SetThreadExecutionState).
class Win32WakeLock final : public WakeLock
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32WakeLock)

public:
    using WakeLock::WakeLock;
    void setEnabled(bool enabled) override { m_core.SetEnabled(enabled); }

private:
    rudozu::win32::DisplayWakeLock m_core;
};
