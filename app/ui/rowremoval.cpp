/*
 * Takes rows out through the controller and stacks a copy of each with the index it had at that
 * moment, so undo must work from the top of the stack down. Clicks pass a time and distance guard,
 * then share the plain removal path. Replacing the list or the controller empties the stack and
 * ends the guard.
 */
#include "rowremoval.h"

#include "maincontroller.h"
#include "screenrules.h"
#include "timerrow.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

RowRemoval::RowRemoval(QObject *parent)
    : QObject(parent)
    , m_clickGuardMs(QGuiApplication::styleHints()->mouseDoubleClickInterval())
{ }

void RowRemoval::setState(MainController *state)
{
    if (m_state == state)
        return;
    if (m_state)
        m_state->disconnect(this);
    m_state = state;
    forget();
    if (m_state)
        connect(m_state, &MainController::listReplaced, this, &RowRemoval::forget);
    Q_EMIT stateChanged();
}

void RowRemoval::setClickGuardMs(int ms)
{
    if (m_clickGuardMs == ms)
        return;
    m_clickGuardMs = ms;
    Q_EMIT clickGuardMsChanged();
}

bool RowRemoval::remove(int index)
{
    if (!m_state)
        return false;
    const TimerRow *row = m_state->chain().rowAt(index);
    if (!row || !ScreenRules::canSwipe(m_state->rowCount(), row->isRunning()))
        return false;
    Removed removed { index,
        TimerEntry { row->initialDuration(), row->pauseAfter(), row->timerName() } };
    const QString message = removed.entry.name.isEmpty()
        ? tr("Timer removed", "messages.timerRemoved")
        : tr("“%1” removed", "messages.namedTimerRemoved").arg(removed.entry.name);
    m_state->removeRow(index);
    m_removed.push_back(std::move(removed));
    // Only the step from empty to one kept row changes canUndo.
    if (m_removed.size() == 1)
        Q_EMIT canUndoChanged();
    // `this->` is needed because the local `removed` hides the signal's name.
    Q_EMIT this->removed(index, message);
    return true;
}

bool RowRemoval::removeByClick(int index, QPointF at)
{
    const qreal closeBy = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    // A refused click does not restart the timer, so the guard runs out counted from the removal
    // itself; an interval of 0 or less turns it off.
    if (m_clickGuardMs > 0 && m_sinceClick.isValid() && !m_sinceClick.hasExpired(m_clickGuardMs)
        && QLineF(at, m_clickedAt).length() <= closeBy)
        return false;
    if (!remove(index))
        return false;
    m_clickedAt = at;
    m_sinceClick.start();
    return true;
}

bool RowRemoval::undo()
{
    if (!m_state || m_removed.empty())
        return false;
    // Removing index 1 twice from A, B, C keeps B at 1, then C at 1; undoing C first, then B,
    // gives A, B, C again. The row is popped only after the controller accepts it, so a failed
    // undo can be repeated.
    const Removed removed = m_removed.back();
    if (!m_state->restoreRow(removed.index, removed.entry))
        return false;
    m_removed.pop_back();
    m_sinceClick.invalidate();
    if (m_removed.empty())
        Q_EMIT canUndoChanged();
    // Keeps the reported index inside the list: a kept index 5 in a list now 4 rows long is
    // reported as 3.
    Q_EMIT restored(std::min(removed.index, m_state->rowCount() - 1));
    return true;
}

bool RowRemoval::undoLatest()
{
    if (!m_removed.empty())
        return undo();
    return m_state && m_state->undoListReplacement();
}

void RowRemoval::forget()
{
    m_sinceClick.invalidate();
    if (m_removed.empty())
        return;
    m_removed.clear();
    Q_EMIT canUndoChanged();
}
