#pragma once

#include "wakelock.h"

#include <QList>

// Remembers every switch and the present state.
class RecordingWakeLock final : public WakeLock
{
    Q_OBJECT

public:
    using WakeLock::WakeLock;
    void setEnabled(bool enabled) override
    {
        calls.append(enabled);
        this->enabled = enabled;
    }

    bool enabled = false;
    QList<bool> calls;
};
