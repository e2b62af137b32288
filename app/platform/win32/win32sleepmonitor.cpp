#include "win32sleepmonitor.h"

#include <QCoreApplication>

#include <windows.h>

Win32SleepMonitor::Win32SleepMonitor(QObject *parent)
    : SleepMonitor(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32SleepMonitor::~Win32SleepMonitor()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool Win32SleepMonitor::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    // A resume that the user started comes as both; either is enough, and
    // a second look at the clocks changes nothing.
    if (msg->message == WM_POWERBROADCAST
        && (msg->wParam == PBT_APMRESUMEAUTOMATIC || msg->wParam == PBT_APMRESUMESUSPEND))
        Q_EMIT resumed();
    return false;
}
