#pragma once

#include "timerliststate.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MainWidgetState;

// Removes rows of the main screen (swipe, Delete key, the row's delete
// button) and keeps the last removed row so that it can be put back once: at
// its place, with its name, duration and step flag. A running row and the
// only row of the list are not removed. The kept row is forgotten when the
// offer to undo ends, so an undo never restores a row twice.
class RowRemoval : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RowRemoval)
    Q_PROPERTY(MainWidgetState *state READ state WRITE setState NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged FINAL)

public:
    explicit RowRemoval(QObject *parent = nullptr);

    [[nodiscard]] MainWidgetState *state() const { return m_state; }
    void setState(MainWidgetState *state);
    [[nodiscard]] bool canUndo() const { return m_removed.has_value(); }

    // Removes the row at `index` when it may be removed; true when it was.
    Q_INVOKABLE bool remove(int index);
    // Puts the last removed row back; true when it was put back.
    Q_INVOKABLE bool undo();
    // Drops the kept row.
    Q_INVOKABLE void forget();

Q_SIGNALS:
    void stateChanged();
    void canUndoChanged();
    // A row was removed and can be put back.
    void removed(int index);
    // The kept row is back in the list at `index`.
    void restored(int index);

private:
    struct Removed
    {
        int index = 0;
        TimerEntry entry;
    };

    QPointer<MainWidgetState> m_state;
    std::optional<Removed> m_removed;
};
