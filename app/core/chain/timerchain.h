#pragma once

#include "timerlogic.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class TimerRow;
class TimerRowModel;

// The rows of the current list run as a chain, and its rule in one place. The
// chain owns its rows. It remembers the row started last (current) and the
// row that the last completion armed (next), both by the row's identity, so
// that they follow their rows through removals and moves. It decides what the
// start button does, lets at most one of its rows count down (a row that
// starts stops the one that runs), starts the next row when one completes, or
// waits at a step with the next row blinking. It keeps its row model's running
// flags and next marker up to date.
class TimerChain : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerChain)

public:
    static constexpr int maxRows = 25;

    // The rows count down with `services`.
    explicit TimerChain(const TimerServices &services, QObject *parent = nullptr);
    ~TimerChain() override;

    [[nodiscard]] TimerRowModel *rows() const { return m_rows; }
    [[nodiscard]] int rowCount() const;
    // The row at `index`, or null.
    [[nodiscard]] TimerRow *rowAt(int index) const;
    [[nodiscard]] QList<int> timerKeys() const;
    [[nodiscard]] QList<bool> runningFlags() const;
    [[nodiscard]] bool anyRunning() const;
    // The row that counts down, or null.
    [[nodiscard]] TimerRow *runningRow() const;
    // Position of the row started last, or -1.
    [[nodiscard]] int currentIndex() const;
    // Position of the row that the last completion armed (or the row started
    // last); 0 when there is none.
    [[nodiscard]] int nextIndex() const;
    // The chain waits after a row whose pause flag is set, with the next row
    // blinking, until the user starts it. (A row stopped by the user is not
    // this.)
    [[nodiscard]] bool isPaused() const { return m_paused; }
    // The row that carries the next marker: the running row, or while
    // nothing runs the row that the start button starts next in the usual
    // course (the first row, the paused row, the row after a finished one,
    // the first row again after the last one); -1 for none.
    [[nodiscard]] int markerIndex() const;
    // When the last row completed, while the list stands finished: from that
    // completion until the next start, a reset, or a change of the list or of
    // a row's settings. Empty otherwise.
    [[nodiscard]] std::optional<WallTime> finishedAt() const { return m_finishedAt; }

    // The start/stop button: stops the running row, or starts the right one.
    void toggleChain();
    // A row's own start/stop button: stops the row while the chain counts it
    // as running, otherwise starts it (it resumes, or starts over when no
    // time is left; the chain stops the row that ran). Ignored for a row
    // that is not in the chain.
    void toggleRow(const TimerRow *row);
    // Stops and resets every row and forgets the positions; saves nothing.
    void resetAllTimers();
    // Appends a row with the last row's set duration (180 s in an empty
    // list), named after its position; scrolls to it and asks for a save.
    TimerRow *addTimer();
    // Appends a default row named after its position (no save, no scroll).
    TimerRow *appendRow();
    // Removes the row at `index` and asks for a save. A finished row whose
    // successor is armed hands its place to it.
    void removeRow(int index);
    // Moves a row; `newIndex` counts positions while the row still stands at
    // `oldIndex`. Asks for a save.
    void moveRow(int oldIndex, int newIndex);
    // Removes every row and forgets the positions (no save).
    void clearRows();
    // Replaces every row with `count` default rows, each handed to `setUp`
    // with its position before the list takes it: what the rows report while
    // they are set up is not heard, and the model and the derived values
    // change once, when all of them are ready, so that a list of thousands of
    // rows takes linear time. No save, no scroll.
    void replaceRows(int count, const std::function<void(TimerRow &row, int index)> &setUp);

    // Reports of the rows, by their present position.
    void onTimerStart(int index);
    void onTimerStop(int index);
    void onTimerComplete(int index);

Q_SIGNALS:
    // A derived value (positions, running flags, the marker, the running
    // row's time or name) may have changed.
    void changed();
    // Whether a row counts down, or the chain waits at a step, may have
    // changed.
    void activityChanged();
    void rowCountChanged();
    void anyRunningChanged();
    // The view brings the row into view.
    void scrollToIndexRequested(int index);
    // The list's content changed and is to be saved.
    void saveRequested();

private:
    // A new row, connected and appended.
    TimerRow *createRow(std::chrono::seconds initialDuration);
    // A new row that the chain does not listen to yet, named after
    // `timerNumber`.
    TimerRow *newRow(std::chrono::seconds initialDuration, int timerNumber);
    // The chain listens to the row's reports.
    void attach(TimerRow *row);
    void discardRow(TimerRow *row);
    // Before `row` starts: the row that runs, if another, stops.
    void stopOthers(const TimerRow *row);
    // The list no longer stands finished; true when it did.
    bool clearFinished();
    // Brings the model's next marker up to date and reports the derived
    // values.
    void update();

    TimerServices m_services;
    TimerRowModel *m_rows;
    // The key the last new row got; each new row gets the next one.
    int m_lastKey = 0;
    std::optional<int> m_currentKey;
    std::optional<int> m_nextKey;
    bool m_paused = false;
    std::optional<WallTime> m_finishedAt;
    // What the last update reported.
    int m_shownRowCount = 0;
    bool m_shownAnyRunning = false;
};
