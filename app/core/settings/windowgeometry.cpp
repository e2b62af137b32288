/*
 * Converts the window's place to and from one line of text and checks it against the screens.
 * fromString() accepts what toString() writes, as long as the numbers are in range and the size is
 * large enough.
 */
#include "windowgeometry.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Farther than any desktop reaches; keeps the sums of a rectangle in range.
constexpr int kReach = 1 << 20;

const QString kNormal = u"normal"_s;
const QString kMaximized = u"maximized"_s;

} // namespace

QString WindowGeometry::toString() const
{
    return u"%1,%2,%3,%4,%5"_s.arg(framePosition.x())
        .arg(framePosition.y())
        .arg(size.width())
        .arg(size.height())
        .arg(maximized ? kMaximized : kNormal);
}

std::optional<WindowGeometry> WindowGeometry::fromString(const QString &text, QSize minimum)
{
    const QStringList fields = text.split(u',');
    if (fields.size() != 5)
        return std::nullopt;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = fields.at(i).toInt(&ok);
        // Each number stays below 2^20 in magnitude, so a position plus a size stays below 2^21,
        // far inside an int.
        if (!ok || numbers[i] <= -kReach || numbers[i] >= kReach)
            return std::nullopt;
    }
    if (fields.at(4) != kNormal && fields.at(4) != kMaximized)
        return std::nullopt;
    const QSize size(numbers[2], numbers[3]);
    // The floor of 1 refuses empty sizes even when the minimum is zero or an unset QSize, which is
    // -1 by -1.
    if (size.width() < std::max(1, minimum.width())
        || size.height() < std::max(1, minimum.height()))
        return std::nullopt;
    return WindowGeometry { QPoint(numbers[0], numbers[1]), size, fields.at(4) == kMaximized };
}

bool WindowGeometry::fitsOneOf(const QList<QRect> &screens) const
{
    const QRect window(framePosition, size);
    for (const QRect &screen : screens) {
        if (screen.contains(window))
            return true;
    }
    return false;
}
