#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// The WCAG contrast ratio of two opaque colours, from 1 (the same) to 21
// (black on white): text wants 4.5, the parts of a control that show its
// state want 3.
[[nodiscard]] inline double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}
