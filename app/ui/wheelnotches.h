#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Turns the mouse wheel's events into whole steps, so that N notches of the
// wheel always make N steps, however the events come:
// - a plain notch is 120 (Qt's angle units), a quick spin may bring two or
//   more in one event (240, 360);
// - a fine-grained wheel, or the window system's smooth scrolling, splits a
//   notch into parts (15 each for an eighth) that add up;
// - parts converted to whole units lose their fractions (119 or 118 for a
//   notch, a little less for parts): an event of most of a notch or more
//   counts as the nearest whole number of notches, so such losses do not
//   add up to a missing step;
// - a touchpad gives pixels, 15 px counting as a notch.
// Turning the other way first drops what had gathered towards a step.
class WheelNotches : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(WheelNotches)

public:
    explicit WheelNotches(QObject *parent = nullptr);

    // Takes one event's vertical angle and pixel deltas (positive away from
    // the user) and returns the steps it completes, positive away from the
    // user.
    Q_INVOKABLE int take(int angleDelta, int pixelDelta);

    static constexpr int kNotch = 120;

private:
    int m_rest = 0;
};
