// Putting a removed row back, for the undo of a removal.

#include "maincontroller.h"

#include "timerrow.h"

#include <algorithm>

// Fills a new row at the end of the list and then moves it into place.
TimerRow *MainController::restoreRow(int index, const TimerEntry &entry)
{
    if (!canAddTimer())
        return nullptr;
    TimerRow *row = m_chain.appendRow();
    row->setInitialDuration(entry.duration);
    row->setPauseAfter(entry.pauseAfter);
    row->rename(entry.name);
    const int last = m_chain.rowCount() - 1;
    // With three rows before, last is 3: index 7 becomes 3 and needs no move, -1 becomes 0.
    const int place = std::clamp(index, 0, last);
    if (place != last)
        m_chain.moveRow(last, place);
    Q_EMIT scrollToIndexRequested(place);
    Q_EMIT saveRequested();
    return row;
}
