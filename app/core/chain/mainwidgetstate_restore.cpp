// Putting a removed row back, for the undo of a removal.

#include "mainwidgetstate.h"

#include "countdowntimerwidgetstate.h"

#include <algorithm>

CountdownTimerWidgetState *MainWidgetState::restoreRow(int index, const TimerEntry &entry)
{
    if (!canAddTimer() || m_disposed)
        return nullptr;
    CountdownTimerWidgetState *row = m_chain.appendRow();
    row->setInitialDuration(entry.duration);
    row->setStep(entry.step);
    row->rename(entry.name);
    // The count already includes the appended row: with three rows before, last is 3, so index 9
    // becomes 3 and -1 becomes 0.
    const int last = m_chain.rowCount() - 1;
    const int place = std::clamp(index, 0, last);
    // The row only moves towards the front, so place needs no correction for the gap it leaves.
    if (place != last)
        m_chain.onReorder(last, place);
    Q_EMIT scrollToIndexRequested(place);
    Q_EMIT saveRequested();
    refresh();
    return row;
}
