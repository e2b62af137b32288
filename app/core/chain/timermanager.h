#pragma once

#include <QObject>
#include <QPointer>

class CountdownTimerWidgetState;

// The one row that was started last, for the whole process: starting a row
// stops the other row while that one still runs, so that at most one timer
// counts down at a time.
class TimerManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerManager)

public:
    [[nodiscard]] static TimerManager &instance();

    [[nodiscard]] CountdownTimerWidgetState *activeTimer() const { return m_activeTimer; }
    // Stops the active row if it is another one and still runs (it reports
    // its stop), then makes `row` the active row.
    void setActiveTimer(CountdownTimerWidgetState *row);
    // Forgets `row` if it is the active row.
    void clearActiveTimer(CountdownTimerWidgetState *row);

Q_SIGNALS:
    void activeTimerChanged();

private:
    TimerManager() = default;

    QPointer<CountdownTimerWidgetState> m_activeTimer;
};
