#pragma once

#include "windowgeometry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class PreferencesStore;
class QWindow;

// Keeps the main window's place, size and maximised state from one run to
// the next. restore() puts the window, before it is shown, where the
// preferences say it was when that still lies on one of the screens (and
// maximises it once it is shown, when it was maximised); a
// stored geometry that cannot be read or does not fit any screen is left
// alone, and the window keeps the first placement it was given.
//
// While the window is in its normal state its frame's place and its size are
// noted once they have settled, so that a maximised window remembers the
// geometry it had before. The geometry is written when the window is asked
// to close and when the program ends, only when it differs from the stored
// one.
class WindowPlacement final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowPlacement)

public:
    WindowPlacement(QWindow &window, PreferencesStore &preferences, QObject *parent = nullptr);

    // True when the stored geometry was applied.
    bool restore();
    // Writes the window's geometry as it is now; false when it did not reach
    // the disk (true when there was nothing new to write).
    bool save();

    // How long the window's geometry must stay put before it counts.
    static constexpr int kSettleMs = 300;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteChange();
    void takeNormalGeometry();

    QPointer<QWindow> m_window;
    PreferencesStore &m_preferences;
    QTimer m_settle;
    // The normal-state geometry, once known.
    std::optional<WindowGeometry> m_normal;
    // What the preferences hold, as far as this run knows.
    QString m_written;
};
