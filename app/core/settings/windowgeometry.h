#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Where the main window was and how large, kept in the preferences between
// runs: the top-left corner of its frame (title bar and borders included)
// and the size of its content, both in logical pixels, and whether it was
// maximised. A maximised window keeps the place and size it had before, to
// go back to when it is restored.
//
// Stored under `key` as "x,y,width,height,normal" (or ",maximized").
struct WindowGeometry
{
    static inline const QString key = QStringLiteral("window_geometry");

    QPoint framePosition;
    QSize size;
    bool maximized = false;

    [[nodiscard]] QString toString() const;
    // The geometry a stored text describes; nothing for a text of another
    // form, a size below `minimum` or numbers beyond any screen's reach.
    [[nodiscard]] static std::optional<WindowGeometry> fromString(
        const QString &text, QSize minimum);
    // Whether the window, placed so, lies wholly on one of `screens` (each
    // screen's whole area in logical pixels).
    [[nodiscard]] bool fitsOneOf(const QList<QRect> &screens) const;

    friend bool operator==(const WindowGeometry &, const WindowGeometry &) = default;
};
