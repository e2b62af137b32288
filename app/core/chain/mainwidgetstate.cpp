/*
 * Runs a list of timer rows one after another and publishes the state of the whole as properties.
 * createRow() ties each row's signals to onTimerStart(), onTimerStop() and onTimerComplete(),
 * which update the running flags, two row keys and the waiting flag, then the wake lock.
 * m_currentKey names the row started last and m_nextKey the one due next; a start makes them
 * equal, and they differ while a finished row's successor waits at a step. Changes to the chain
 * end in refresh(), which compares a snapshot with the previous one and emits a signal for each
 * difference.
 */
#include "mainwidgetstate.h"

#include "countdowntimerwidgetstate.h"
#include "deeplinkservice.h"
#include "listexchange.h"
#include "localesettings.h"
#include "savedstate.h"
#include "timerrowmodel.h"
#include "translations.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

// Debug lines of this category stay off by default; logging rules can turn them on.
Q_LOGGING_CATEGORY(lcChain, "rudozu.chain", QtInfoMsg)

MainWidgetState::MainWidgetState(const ChainServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_rows(new TimerRowModel(this))
    , m_listName(SavedState::defaultListName)
{
    // At most one of this chain's rows counts down.
    m_services.timers.activeRow = &m_activeRow;
    m_shown = snapshot();
    // The screen may lock until a timer runs.
    updateWakelock();
}

MainWidgetState::~MainWidgetState()
{
    // The list is saved while its rows are still there.
    dispose();
    m_deepLinks.reset();
    m_listExchange.reset();
    m_savedState.reset();
    for (int i = 0; i < m_rows->size(); ++i) {
        CountdownTimerWidgetState *row = m_rows->at(i);
        // Cut off first: the rows are children and outlive this destructor's body, and the lambdas
        // on their signals hold this.
        row->disconnect(this);
        row->dispose();
    }
    setWakeLock(false);
}

void MainWidgetState::setListName(const QString &name)
{
    if (name == m_listName)
        return;
    m_listName = name;
    Q_EMIT listNameChanged();
    refresh();
}

int MainWidgetState::rowCount() const
{
    return m_rows->size();
}

bool MainWidgetState::anyRunning() const
{
    return runningFlags().contains(true);
}

int MainWidgetState::currentIndex() const
{
    return m_currentKey ? m_rows->indexOfKey(*m_currentKey) : -1;
}

int MainWidgetState::nextIndex() const
{
    // A row that is not found gives a negative index, raised to 0 here, so callers get 0 even for
    // an empty list.
    return m_nextKey ? std::max(m_rows->indexOfKey(*m_nextKey), 0) : 0;
}

// The row to mark: the running one, else the first while nothing was started, else the current
// one, or its successor once it stands at zero. Example with 3 rows: finished row 0 gives 1,
// finished row 2 wraps to 0, row 1 stopped midway gives 1.
int MainWidgetState::markerIndex() const
{
    const int count = m_rows->size();
    for (int i = 0; i < count; ++i) {
        if (m_rows->isRunning(i))
            return i;
    }
    if (!m_currentKey)
        return count > 0 ? 0 : -1;
    const int c = m_rows->indexOfKey(*m_currentKey);
    if (c < 0)
        return -1;
    if (m_rows->at(c)->getRemainingSeconds() <= 0)
        return c == count - 1 ? 0 : c + 1;
    return c;
}

void MainWidgetState::renameList(const QString &name)
{
    if (name.isEmpty())
        return;
    setListName(name);
    Q_EMIT saveRequested();
}

void MainWidgetState::setHistoryNames(const QStringList &names)
{
    if (names == m_historyNames)
        return;
    m_historyNames = names;
    Q_EMIT historyNamesChanged();
}

QString MainWidgetState::windowTitle() const
{
    for (int i = 0; i < m_rows->size(); ++i) {
        if (m_rows->isRunning(i)) {
            const CountdownTimerWidgetState *row = m_rows->at(i);
            return row->remainingText() + u' ' + row->timerName();
        }
    }
    return {};
}

QList<int> MainWidgetState::timerKeys() const
{
    return m_rows->keys();
}

QList<bool> MainWidgetState::runningFlags() const
{
    return m_rows->runningFlags();
}

CountdownTimerWidgetState *MainWidgetState::rowAt(int index) const
{
    return m_rows->at(index);
}

// One button for everything: it stops a running row, starts the first row of a fresh list, starts
// the row armed after a step, resumes a row stopped midway, goes on after a finished one, or
// starts the list over. The armed row is checked before the row below the current one, because
// after a reorder they may be different rows.
void MainWidgetState::handleFabPress()
{
    const int count = m_rows->size();
    for (int i = 0; i < count; ++i) {
        if (m_rows->isRunning(i)) {
            m_rows->at(i)->stopTimer();
            return;
        }
    }
    if (!m_currentKey) {
        if (count > 0)
            m_rows->at(0)->startTimer();
        return;
    }
    const int c = m_rows->indexOfKey(*m_currentKey);
    if (c < 0)
        return;
    // The row that blinks after a step.
    if (m_nextKey && *m_nextKey != *m_currentKey) {
        if (CountdownTimerWidgetState *next = m_rows->at(m_rows->indexOfKey(*m_nextKey)))
            next->startTimer();
        return;
    }
    CountdownTimerWidgetState *current = m_rows->at(c);
    if (current->getRemainingSeconds() > 0) {
        current->startTimer();
        return;
    }
    // Reached when a finished row has no armed successor, for example when a row was appended
    // after the last one had completed.
    if (c < count - 1) {
        m_rows->at(c + 1)->startTimer();
        return;
    }
    resetAllTimers();
    if (m_rows->size() > 0)
        m_rows->at(0)->startTimer();
}

void MainWidgetState::onTimerStart(int index)
{
    CountdownTimerWidgetState *started = m_rows->at(index);
    if (!started)
        return;
    m_rows->setRunning(index, true);
    // Equal keys mean that no successor is armed; handleFabPress() tells the two cases apart by
    // this.
    m_currentKey = started->key();
    m_nextKey = started->key();
    m_isWaitingForStart = false;
    updateWakelock();
    for (int i = 0; i < m_rows->size(); ++i) {
        if (i != index)
            m_rows->at(i)->stopBlinking();
    }
    Q_EMIT scrollToIndexRequested(index);
    refresh();
}

void MainWidgetState::onTimerStop(int index)
{
    // m_currentKey stays, so that the next press of the button resumes this row.
    m_rows->setRunning(index, false);
    updateWakelock();
    refresh();
}

void MainWidgetState::onTimerComplete(int index)
{
    CountdownTimerWidgetState *finished = m_rows->at(index);
    if (!finished)
        return;
    qCDebug(lcChain) << "row" << index << "complete";
    // Cleared before the next row starts, so that the two rows are not both flagged as running at
    // the hand-over.
    m_rows->setRunning(index, false);
    m_nextKey.reset();
    if (CountdownTimerWidgetState *next = m_rows->at(index + 1)) {
        m_nextKey = next->key();
        // At a step m_currentKey stays with the finished row while m_nextKey names the blinking
        // one. Without a step, startTimer() runs onTimerStart() within this call, which moves both
        // keys to the next row.
        if (finished->step()) {
            next->startBlinking();
            m_isWaitingForStart = true;
            Q_EMIT scrollToIndexRequested(index + 1);
        } else {
            // Its start brings it into view.
            next->startTimer();
        }
    }
    updateWakelock();
    refresh();
}

void MainWidgetState::resetAllTimers()
{
    for (int i = 0; i < m_rows->size(); ++i)
        m_rows->at(i)->resetTimer();
    for (int i = 0; i < m_rows->size(); ++i)
        m_rows->setRunning(i, false);
    m_currentKey.reset();
    m_nextKey.reset();
    m_isWaitingForStart = false;
    updateWakelock();
    if (m_rows->size() > 0)
        Q_EMIT scrollToIndexRequested(0);
    refresh();
}

void MainWidgetState::addTimer()
{
    const int count = m_rows->size();
    const std::chrono::seconds duration = count > 0
        ? std::chrono::seconds(m_rows->at(count - 1)->initialDurationSeconds())
        : TimerLogic::defaultDuration;
    createRow(duration);
    Q_EMIT scrollToIndexRequested(m_rows->size() - 1);
    Q_EMIT saveRequested();
    refresh();
}

void MainWidgetState::onRemove(int index)
{
    CountdownTimerWidgetState *row = m_rows->at(index);
    if (!row)
        return;
    const int key = row->key();
    if (m_currentKey == key) {
        // A finished row whose successor is armed hands its place to it: the
        // blinking row keeps its wait and the start button still starts it.
        if (m_nextKey && *m_nextKey != key)
            m_currentKey = m_nextKey;
        else
            m_currentKey.reset();
    }
    // Example: A has finished and B blinks. Removing A makes B both current and next, still
    // waiting, and a press starts it. Removing B ends the wait and leaves A current, and a press
    // starts the row that now follows A, if there is one.
    if (m_nextKey == key) {
        m_nextKey.reset();
        m_isWaitingForStart = false;
    }
    m_rows->takeAt(index);
    discardRow(row);
    updateWakelock();
    Q_EMIT saveRequested();
    refresh();
}

void MainWidgetState::onReorder(int oldIndex, int newIndex)
{
    // newIndex is a gap counted with the row still in place; taking the row out shifts later gaps
    // by one. Moving row 0 to gap 3 of three rows gives 2, and row 1 to gap 2 gives 1, which is no
    // move.
    if (oldIndex < newIndex)
        --newIndex;
    if (!m_rows->at(oldIndex) || !m_rows->at(newIndex) || oldIndex == newIndex)
        return;
    m_rows->move(oldIndex, newIndex);
    Q_EMIT saveRequested();
    refresh();
}

void MainWidgetState::updateWakelock()
{
    setWakeLock(anyRunning() && !m_isWaitingForStart);
}

void MainWidgetState::onLifecycleChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        updateWakelock();
        cancelAllNotifications();
        break;
    case Qt::ApplicationInactive:
    case Qt::ApplicationSuspended:
        setWakeLock(false);
        scheduleNotifications();
        break;
    // Notifications already scheduled are left alone here.
    case Qt::ApplicationHidden:
        setWakeLock(false);
        break;
    }
}

void MainWidgetState::scheduleNotifications()
{
    // Ids are row positions, so earlier ones could stand for other rows after a move.
    cancelAllNotifications();
    if (!m_services.notifications)
        return;
    for (int i = 0; i < m_rows->size(); ++i) {
        if (!m_rows->isRunning(i))
            continue;
        const CountdownTimerWidgetState *row = m_rows->at(i);
        if (row->getRemainingSeconds() <= 0)
            continue;
        m_services.notifications->schedule(i,
            m_services.timers.locale->translations().notification.timerComplete, row->timerName(),
            row->remainingTime());
    }
}

void MainWidgetState::cancelAllNotifications()
{
    if (m_services.notifications)
        m_services.notifications->cancelAll();
}

CountdownTimerWidgetState *MainWidgetState::appendRow()
{
    CountdownTimerWidgetState *row = createRow(TimerLogic::defaultDuration);
    refresh();
    return row;
}

void MainWidgetState::clearRows()
{
    // The keys go before the rows, so that they do not name a row being discarded.
    m_currentKey.reset();
    m_nextKey.reset();
    m_isWaitingForStart = false;
    while (m_rows->size() > 0)
        discardRow(m_rows->takeAt(m_rows->size() - 1));
    updateWakelock();
    refresh();
}

CountdownTimerWidgetState *MainWidgetState::createRow(std::chrono::seconds initialDuration)
{
    auto *row = new CountdownTimerWidgetState(
        m_services.timers, m_rows->size() + 1, initialDuration, this);
    // The index is looked up when the signal arrives, because rows can move after they were
    // connected.
    connect(row, &CountdownTimerWidgetState::started, this,
        [this, row] { onTimerStart(m_rows->indexOf(row)); });
    connect(row, &CountdownTimerWidgetState::stopped, this,
        [this, row] { onTimerStop(m_rows->indexOf(row)); });
    connect(row, &CountdownTimerWidgetState::completed, this,
        [this, row] { onTimerComplete(m_rows->indexOf(row)); });
    connect(row, &CountdownTimerWidgetState::saveRequested, this, &MainWidgetState::saveRequested);
    // The marker and the window title follow the time and the name.
    connect(
        row, &CountdownTimerWidgetState::remainingSecondsChanged, this, &MainWidgetState::refresh);
    connect(row, &CountdownTimerWidgetState::timerNameChanged, this, &MainWidgetState::refresh);
    m_rows->append(row);
    return row;
}

void MainWidgetState::discardRow(CountdownTimerWidgetState *row)
{
    // Disconnected before dispose(), since the row has already left the model and a late signal
    // would find no index for it.
    row->disconnect(this);
    row->dispose();
    // A view may still hold it for its removal animation.
    row->deleteLater();
}

void MainWidgetState::setWakeLock(bool enabled)
{
    if (m_services.wakeLock)
        m_services.wakeLock->setEnabled(enabled);
}

MainWidgetState::Snapshot MainWidgetState::snapshot() const
{
    // The order has to match the members of Snapshot, since the values are given by position.
    return { rowCount(), anyRunning(), currentIndex(), nextIndex(), m_isWaitingForStart,
        markerIndex(), windowTitle() };
}

void MainWidgetState::refresh()
{
    // A list being replaced is looked at once, when all its rows are there.
    if (m_holdRefresh)
        return;
    const Snapshot now = snapshot();
    // The new snapshot is stored before the signals, so that a refresh() started by a listener
    // compares with it and does not announce the same change twice.
    const Snapshot before = std::exchange(m_shown, now);
    m_rows->setMarkerIndex(now.markerIndex);
    if (now.rowCount != before.rowCount)
        Q_EMIT rowCountChanged();
    if (now.anyRunning != before.anyRunning)
        Q_EMIT anyRunningChanged();
    if (now.currentIndex != before.currentIndex)
        Q_EMIT currentIndexChanged();
    if (now.nextIndex != before.nextIndex)
        Q_EMIT nextIndexChanged();
    if (now.isWaitingForStart != before.isWaitingForStart)
        Q_EMIT isWaitingForStartChanged();
    if (now.markerIndex != before.markerIndex)
        Q_EMIT markerIndexChanged();
    if (now.windowTitle != before.windowTitle)
        Q_EMIT windowTitleChanged();
}
