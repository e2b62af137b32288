#pragma once

#include <QObject>

// Tells when the machine wakes from a suspend. Where the system cannot tell,
// nothing is ever reported; timers then catch up at their next wake-up.
class SleepMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The machine is running again after a suspend or a hibernation.
    void resumed();
};
