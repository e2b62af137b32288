#pragma once

#include "sleepmonitor.h"

#include <QAbstractNativeEventFilter>

// Tells the resumes that Windows announces to the top-level windows
// (WM_POWERBROADCAST).
class Win32SleepMonitor final : public SleepMonitor, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32SleepMonitor)

public:
    explicit Win32SleepMonitor(QObject *parent = nullptr);
    ~Win32SleepMonitor() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
};
