#pragma once

#include <QObject>
#include <QString>

// The program's icon among the desktop's status icons (Windows' notification
// area): shown while the chain runs or waits, its tooltip what the window's
// title says, its menu Show, Start or Stop, and Quit.
class StatusIcon : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setShown(bool shown) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // Whether the menu offers Stop (a row runs) or Start.
    virtual void setRunning(bool running) = 0;

Q_SIGNALS:
    void showRequested();
    void toggleRequested();
    void quitRequested();
};

// Used where the desktop has no such icon.
class NullStatusIcon final : public StatusIcon
{
    Q_OBJECT

public:
    using StatusIcon::StatusIcon;
    void setShown(bool) override { }
    void setToolTip(const QString &) override { }
    void setRunning(bool) override { }
};
