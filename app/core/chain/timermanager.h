#pragma once

#include <QObject>
#include <QPointer>

class CountdownTimerWidgetState;

// The row of a chain that was started last: starting a row stops the other
// row while that one still runs, so that at most one timer of the chain counts
// down at a time. The chain owns it and hands it to its rows.
class TimerManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerManager)

public:
    explicit TimerManager(QObject *parent = nullptr);

    [[nodiscard]] CountdownTimerWidgetState *activeTimer() const;
    // Stops the active row if it is another one and still runs (it reports
    // its stop), then makes `row` the active row.
    void setActiveTimer(CountdownTimerWidgetState *row);
    // Forgets `row` if it is the active row.
    void clearActiveTimer(CountdownTimerWidgetState *row);

Q_SIGNALS:
    void activeTimerChanged();

private:
    QPointer<CountdownTimerWidgetState> m_activeTimer;
};
