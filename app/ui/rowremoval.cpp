#include "rowremoval.h"

#include "countdowntimerwidgetstate.h"
#include "mainwidgetstate.h"
#include "screenrules.h"

RowRemoval::RowRemoval(QObject *parent)
    : QObject(parent)
{ }

void RowRemoval::setState(MainWidgetState *state)
{
    if (m_state == state)
        return;
    if (m_state)
        m_state->disconnect(this);
    m_state = state;
    forget();
    // Another list in place of this one: the kept row belonged to the old one.
    if (m_state)
        connect(m_state, &MainWidgetState::listNameChanged, this, &RowRemoval::forget);
    Q_EMIT stateChanged();
}

bool RowRemoval::remove(int index)
{
    if (!m_state)
        return false;
    const CountdownTimerWidgetState *row = m_state->rowAt(index);
    if (!row || !ScreenRules::canSwipe(m_state->rowCount(), row->isRunning()))
        return false;
    Removed removed { index,
        TimerEntry { row->initialDuration(), row->step(), row->timerName() } };
    m_state->onRemove(index);
    const bool had = m_removed.has_value();
    m_removed = std::move(removed);
    if (!had)
        Q_EMIT canUndoChanged();
    Q_EMIT this->removed(index);
    return true;
}

bool RowRemoval::undo()
{
    if (!m_state || !m_removed)
        return false;
    const Removed removed = *m_removed;
    if (!m_state->restoreRow(removed.index, removed.entry))
        return false;
    forget();
    Q_EMIT restored(std::min(removed.index, m_state->rowCount() - 1));
    return true;
}

void RowRemoval::forget()
{
    if (!m_removed)
        return;
    m_removed.reset();
    Q_EMIT canUndoChanged();
}
