#pragma once

#include <QObject>

// Keeps the screen from locking while enabled.
class WakeLock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void setEnabled(bool enabled) = 0;
};

class NullWakeLock final : public WakeLock
{
    Q_OBJECT

public:
    using WakeLock::WakeLock;
    void setEnabled(bool) override { }
};
