#include "wheelnotches.h"

#include <cmath>
#include <cstdlib>

namespace {

// An event this large is a notch (or more) that lost its fraction on the
// way; smaller ones are parts of a notch.
constexpr int kMostOfANotch = WheelNotches::kNotch * 4 / 5;
// Pixels of a touchpad that count as a notch.
constexpr int kPixelsPerNotch = 15;

} // namespace

WheelNotches::WheelNotches(QObject *parent)
    : QObject(parent)
{ }

int WheelNotches::take(int angleDelta, int pixelDelta)
{
    const int delta = angleDelta != 0 ? angleDelta : pixelDelta * kNotch / kPixelsPerNotch;
    if (delta == 0)
        return 0;
    if ((delta > 0) != (m_rest > 0) && m_rest != 0)
        m_rest = 0;
    if (std::abs(delta) >= kMostOfANotch) {
        const int steps = int(std::lround(double(delta) / kNotch));
        return steps;
    }
    m_rest += delta;
    const int steps = m_rest / kNotch; // towards zero
    m_rest -= steps * kNotch;
    return steps;
}
