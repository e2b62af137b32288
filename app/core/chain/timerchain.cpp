#include "timerchain.h"

#include "timerrow.h"
#include "timerrowmodel.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcChain, "rudozu.chain", QtInfoMsg)

TimerChain::TimerChain(const TimerServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_rows(new TimerRowModel(this))
{
    // The rows ring once for what completes together.
    if (!m_services.alerts)
        m_services.alerts = std::make_shared<AlertHistory>();
}

TimerChain::~TimerChain()
{
    for (int i = 0; i < m_rows->size(); ++i) {
        TimerRow *row = m_rows->at(i);
        row->disconnect(this);
        row->retire();
    }
}

int TimerChain::rowCount() const
{
    return m_rows->size();
}

TimerRow *TimerChain::rowAt(int index) const
{
    return m_rows->at(index);
}

QList<int> TimerChain::timerKeys() const
{
    return m_rows->keys();
}

QList<bool> TimerChain::runningFlags() const
{
    return m_rows->runningFlags();
}

bool TimerChain::anyRunning() const
{
    return runningFlags().contains(true);
}

TimerRow *TimerChain::runningRow() const
{
    for (int i = 0; i < m_rows->size(); ++i) {
        if (m_rows->isRunning(i))
            return m_rows->at(i);
    }
    return nullptr;
}

int TimerChain::currentIndex() const
{
    return m_currentKey ? m_rows->indexOfKey(*m_currentKey) : -1;
}

int TimerChain::nextIndex() const
{
    return m_nextKey ? std::max(m_rows->indexOfKey(*m_nextKey), 0) : 0;
}

int TimerChain::markerIndex() const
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
    if (m_rows->at(c)->remainingSeconds() <= std::chrono::seconds::zero())
        return c == count - 1 ? 0 : c + 1;
    return c;
}

void TimerChain::toggleRow(const TimerRow *row)
{
    const int index = row ? m_rows->indexOf(row) : -1;
    if (index < 0)
        return;
    TimerRow *target = m_rows->at(index);
    if (m_rows->isRunning(index))
        target->stopTimer();
    else
        target->startTimer();
}

void TimerChain::toggleChain()
{
    const int count = m_rows->size();
    if (TimerRow *running = runningRow()) {
        running->stopTimer();
        return;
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
        if (TimerRow *next = m_rows->at(m_rows->indexOfKey(*m_nextKey)))
            next->startTimer();
        return;
    }
    TimerRow *current = m_rows->at(c);
    if (current->remainingSeconds() > std::chrono::seconds::zero()) {
        current->startTimer();
        return;
    }
    if (c < count - 1) {
        m_rows->at(c + 1)->startTimer();
        return;
    }
    resetAllTimers();
    if (m_rows->size() > 0)
        m_rows->at(0)->startTimer();
}

void TimerChain::onTimerStart(int index)
{
    TimerRow *started = m_rows->at(index);
    if (!started)
        return;
    m_rows->setRunning(index, true);
    m_currentKey = started->key();
    m_nextKey = started->key();
    m_paused = false;
    clearFinished();
    Q_EMIT activityChanged();
    for (int i = 0; i < m_rows->size(); ++i) {
        if (i != index)
            m_rows->at(i)->stopBlinking();
    }
    Q_EMIT scrollToIndexRequested(index);
    update();
}

void TimerChain::onTimerStop(int index)
{
    m_rows->setRunning(index, false);
    Q_EMIT activityChanged();
    update();
}

void TimerChain::onTimerComplete(int index)
{
    TimerRow *finished = m_rows->at(index);
    if (!finished)
        return;
    qCDebug(lcChain) << "row" << index << "complete";
    m_rows->setRunning(index, false);
    m_nextKey.reset();
    if (TimerRow *next = m_rows->at(index + 1)) {
        m_nextKey = next->key();
        if (finished->pauseAfter()) {
            next->startBlinking();
            m_paused = true;
            Q_EMIT scrollToIndexRequested(index + 1);
        } else if (const std::optional<MonotonicTime> deadline = finished->lastDeadline()) {
            // The next row counts from the moment the finished one reached
            // zero, not from whenever this code runs: however late the
            // completion was handled, a chain without steps ends at the sum
            // of its durations, and after a suspend the rows whose time ran
            // out while the machine slept complete one after the other. Its
            // start brings it into view.
            next->startTimerFrom(*deadline);
        } else {
            next->startTimer();
        }
    } else if (index == m_rows->size() - 1) {
        // The list has run to its end: the moment the row reached zero (its
        // deadline, as a time of day), or now when the row never had one.
        const Clock &clock = *m_services.clock;
        const WallTime now = clock.now();
        const std::optional<MonotonicTime> deadline = finished->lastDeadline();
        m_finishedAt = deadline ? now - (clock.monotonicNow() - *deadline) : now;
    }
    Q_EMIT activityChanged();
    update();
}

void TimerChain::resetAllTimers()
{
    for (int i = 0; i < m_rows->size(); ++i)
        m_rows->at(i)->resetTimer();
    for (int i = 0; i < m_rows->size(); ++i)
        m_rows->setRunning(i, false);
    m_currentKey.reset();
    m_nextKey.reset();
    m_paused = false;
    clearFinished();
    Q_EMIT activityChanged();
    if (m_rows->size() > 0)
        Q_EMIT scrollToIndexRequested(0);
    update();
}

TimerRow *TimerChain::addTimer()
{
    const int count = m_rows->size();
    const std::chrono::seconds duration
        = count > 0 ? m_rows->at(count - 1)->initialDuration() : TimerLogic::defaultDuration;
    TimerRow *row = createRow(duration);
    clearFinished();
    Q_EMIT scrollToIndexRequested(m_rows->size() - 1);
    Q_EMIT saveRequested();
    update();
    return row;
}

TimerRow *TimerChain::appendRow()
{
    TimerRow *row = createRow(TimerLogic::defaultDuration);
    update();
    return row;
}

void TimerChain::removeRow(int index)
{
    TimerRow *row = m_rows->at(index);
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
    if (m_nextKey == key) {
        m_nextKey.reset();
        m_paused = false;
    }
    m_rows->takeAt(index);
    discardRow(row);
    clearFinished();
    Q_EMIT activityChanged();
    Q_EMIT saveRequested();
    update();
}

void TimerChain::moveRow(int oldIndex, int newIndex)
{
    if (oldIndex < newIndex)
        --newIndex;
    if (!m_rows->at(oldIndex) || !m_rows->at(newIndex) || oldIndex == newIndex)
        return;
    m_rows->move(oldIndex, newIndex);
    clearFinished();
    Q_EMIT saveRequested();
    update();
}

void TimerChain::clearRows()
{
    m_currentKey.reset();
    m_nextKey.reset();
    m_paused = false;
    m_finishedAt.reset();
    while (m_rows->size() > 0)
        discardRow(m_rows->takeAt(m_rows->size() - 1));
    Q_EMIT activityChanged();
    update();
}

void TimerChain::replaceRows(int count, const std::function<void(TimerRow &row, int index)> &setUp)
{
    // The new rows are set up before the chain, the model or a view listens to
    // them: what a row reports while it reads its settings goes nowhere, and
    // the new list is told once, as a whole.
    QList<TimerRow *> rows;
    rows.reserve(std::max(count, 0));
    try {
        for (int i = 0; i < count; ++i) {
            rows.append(newRow(TimerLogic::defaultDuration, i + 1));
            setUp(*rows.last(), i);
        }
    } catch (...) {
        qDeleteAll(rows);
        throw;
    }
    for (TimerRow *row : std::as_const(rows))
        attach(row);
    m_currentKey.reset();
    m_nextKey.reset();
    m_paused = false;
    m_finishedAt.reset();
    // Nothing runs and nothing has been started: the marker is on the first
    // row, as markerIndex() finds, and the views get it with the rows.
    for (TimerRow *row : m_rows->replaceAll(rows, rows.isEmpty() ? -1 : 0))
        discardRow(row);
    Q_EMIT activityChanged();
    update();
}

void TimerChain::update()
{
    m_rows->setMarkerIndex(markerIndex());
    const int count = m_rows->size();
    const bool running = anyRunning();
    const bool countChanged = std::exchange(m_shownRowCount, count) != count;
    const bool runningChanged = std::exchange(m_shownAnyRunning, running) != running;
    if (countChanged)
        Q_EMIT rowCountChanged();
    if (runningChanged)
        Q_EMIT anyRunningChanged();
    Q_EMIT changed();
}

TimerRow *TimerChain::createRow(std::chrono::seconds initialDuration)
{
    TimerRow *row = newRow(initialDuration, m_rows->size() + 1);
    attach(row);
    m_rows->append(row);
    return row;
}

TimerRow *TimerChain::newRow(std::chrono::seconds initialDuration, int timerNumber)
{
    return new TimerRow(m_services, ++m_lastKey, timerNumber, initialDuration, this);
}

void TimerChain::attach(TimerRow *row)
{
    connect(row, &TimerRow::aboutToStart, this, [this, row] { stopOthers(row); });
    connect(row, &TimerRow::started, this, [this, row] { onTimerStart(m_rows->indexOf(row)); });
    connect(row, &TimerRow::stopped, this, [this, row] { onTimerStop(m_rows->indexOf(row)); });
    connect(
        row, &TimerRow::completed, this, [this, row] { onTimerComplete(m_rows->indexOf(row)); });
    // A changed setting ends the finished state, and so does a row that has
    // time again (reset).
    connect(row, &TimerRow::saveRequested, this, [this] {
        clearFinished();
        Q_EMIT saveRequested();
    });
    // The marker and the window title follow the time and the name.
    connect(row, &TimerRow::remainingSecondsChanged, this, [this, row] {
        if (row->remainingSeconds() > std::chrono::seconds::zero())
            clearFinished();
        update();
    });
    connect(row, &TimerRow::timerNameChanged, this, &TimerChain::update);
}

void TimerChain::discardRow(TimerRow *row)
{
    row->disconnect(this);
    row->retire();
    // A view may still hold it for its removal animation.
    row->deleteLater();
}

bool TimerChain::clearFinished()
{
    if (!m_finishedAt)
        return false;
    m_finishedAt.reset();
    return true;
}

void TimerChain::stopOthers(const TimerRow *row)
{
    for (int i = 0; i < m_rows->size(); ++i) {
        TimerRow *other = m_rows->at(i);
        if (other != row && other->isRunning())
            other->stopTimer();
    }
}
