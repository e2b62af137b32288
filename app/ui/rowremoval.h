#pragma once

#include "timerlist.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class MainController;

// Removes rows of the main screen (swipe, Delete key, the row's delete
// button) and keeps every removed row of the current list so that the
// removals can be taken back one by one, latest first: each row comes back at
// its place, with its name, duration and pause flag. A running row and the
// only row of the list are not removed. When another list takes the current
// one's place (import, restore, a new list) the kept rows are dropped: they
// belonged to the old list.
//
// A delete button that a removal has just slid under the pointer ignores the
// second click of a quick double click: within the double-click interval
// after a click removed a row, a click at the same spot (within the
// double-click distance) does nothing, whichever row's button has moved
// there (the one below closing up, or the one above coming down at the
// list's end).
class RowRemoval : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RowRemoval)
    Q_PROPERTY(MainController *state READ state WRITE setState NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged FINAL)
    // How long a delete button that moved under the pointer ignores clicks;
    // the platform's double-click interval by default.
    Q_PROPERTY(
        int clickGuardMs READ clickGuardMs WRITE setClickGuardMs NOTIFY clickGuardMsChanged FINAL)

public:
    explicit RowRemoval(QObject *parent = nullptr);

    [[nodiscard]] MainController *state() const { return m_state; }
    void setState(MainController *state);
    [[nodiscard]] bool canUndo() const { return !m_removed.empty(); }
    [[nodiscard]] int clickGuardMs() const { return m_clickGuardMs; }
    void setClickGuardMs(int ms);

    // Removes the row at `index` when it may be removed; true when it was.
    Q_INVOKABLE bool remove(int index);
    // The same for a click on the row's delete button at `at` (a point in
    // the window); the second click of a quick double click is ignored.
    Q_INVOKABLE bool removeByClick(int index, QPointF at);
    // Puts the latest removed row back; true when it was put back.
    Q_INVOKABLE bool undo();
    // Ctrl+Z: the latest change that can be undone. The removals kept all
    // come after the list they were made in took its place, so a kept row
    // goes first; without one, the new, restored or imported list that
    // pushed lists out of the history (MainController::undoListReplacement).
    Q_INVOKABLE bool undoLatest();
    // Drops every kept row.
    Q_INVOKABLE void forget();

Q_SIGNALS:
    void stateChanged();
    void canUndoChanged();
    void clickGuardMsChanged();
    // A row was removed and can be put back; `message` names it for the user.
    void removed(int index, const QString &message);
    // The latest removed row is back in the list at `index`.
    void restored(int index);

private:
    struct Removed
    {
        int index = 0;
        TimerEntry entry;
    };

    QPointer<MainController> m_state;
    std::vector<Removed> m_removed;
    int m_clickGuardMs;
    // The last removal by a click: where, and since when.
    QPointF m_clickedAt;
    QElapsedTimer m_sinceClick;
};
