#pragma once

#include "timerlogic.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>

// One timer row: its countdown, name, pause flag and blinking flag. The row
// reports its starts, stops and completions and the changes that are to be
// saved through its signals; the chain finds the row's present position by
// its key, so a moved row reports where it stands now.
class TimerRow : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerRow)
    Q_PROPERTY(int key READ key CONSTANT FINAL)
    Q_PROPERTY(QString timerName READ timerName NOTIFY timerNameChanged FINAL)
    Q_PROPERTY(bool pauseAfter READ pauseAfter NOTIFY pauseAfterChanged FINAL)
    Q_PROPERTY(bool isBlinking READ isBlinking NOTIFY isBlinkingChanged FINAL)
    Q_PROPERTY(int remainingSeconds READ remainingSecondsValue NOTIFY remainingSecondsChanged FINAL)
    Q_PROPERTY(int initialDuration READ initialDurationValue NOTIFY initialDurationChanged FINAL)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingSecondsChanged FINAL)
    Q_PROPERTY(QString durationText READ durationText NOTIFY initialDurationChanged FINAL)

public:
    // `key` tells the row apart from every other row of its chain for as long
    // as the chain lives (the chain hands it out); `timerNumber` is the row's
    // position counted from 1; it names the row.
    TimerRow(const TimerServices &services, int key, int timerNumber,
        std::chrono::seconds initialDuration = TimerLogic::defaultDuration,
        QObject *parent = nullptr);
    ~TimerRow() override;

    [[nodiscard]] int key() const { return m_key; }
    [[nodiscard]] QString timerName() const { return m_timerName; }
    [[nodiscard]] bool pauseAfter() const { return m_pauseAfter; }
    // Whether the countdown runs. Views read the chain's running flag of the
    // row (TimerRowModel) instead.
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] bool isBlinking() const { return m_isBlinking; }
    // Whole seconds left, rounded up; 0 exactly when no time is left.
    [[nodiscard]] std::chrono::seconds remainingSeconds() const;
    // Exact time left.
    [[nodiscard]] std::chrono::microseconds remainingTime() const;
    // The set duration.
    [[nodiscard]] std::chrono::seconds initialDuration() const;
    // The instant at which the last run reached zero; none until the row
    // completes, and again once it starts.
    [[nodiscard]] std::optional<MonotonicTime> lastDeadline() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] QString durationText() const;

    // Ends the blinking and starts (or resumes) the count; a row with no time
    // left starts again from its set duration. The chain stops its running
    // row when this one is about to start.
    Q_INVOKABLE void startTimer();
    // The same, counting from `instant` (see TimerLogic::startFrom): the
    // chain starts the next row at the deadline of the one that completed.
    void startTimerFrom(MonotonicTime instant);
    // Pauses the count and reports a stop.
    Q_INVOKABLE void stopTimer();
    // Ends the blinking and restores the set duration; reports a stop only if
    // the row was running.
    Q_INVOKABLE void resetTimer();
    // Sets the set duration and the time left and asks for a save; does
    // nothing at all while the row runs.
    void setInitialDuration(std::chrono::seconds duration);
    // Sets the name and asks for a save.
    Q_INVOKABLE void rename(const QString &name);
    // Asks for a save of the list without changing the row (the duration
    // picker saves also when the row started while it was open).
    Q_INVOKABLE void requestSave();
    // Sets the pause flag and asks for a save.
    Q_INVOKABLE void setPauseAfter(bool pauseAfter);
    void startBlinking();
    void stopBlinking();

    // {"duration", "step", "name"} in this order; the duration is the set one.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // Reads "duration", "step" and "name" in this order and applies each as
    // soon as it has been read; a member that is missing or of the wrong type
    // throws FormatError and leaves that member and the later ones as they
    // were. Reading the duration stops the row and gives it the read
    // duration as set and remaining time. Asks for a save only when all three
    // were read.
    void fromJson(const nlohmann::ordered_json &entry);

    // Stops for good: cancels the count and makes every later operation do
    // nothing. The row reports nothing more.
    void retire();

Q_SIGNALS:
    void timerNameChanged();
    void pauseAfterChanged();
    void isBlinkingChanged();
    void remainingSecondsChanged();
    void initialDurationChanged();

    // Reports to the chain.
    void aboutToStart();
    void started();
    void stopped();
    void completed();
    // The list is to be saved.
    void saveRequested();

private:
    // The properties' values: the seconds above, clamped to the range of int.
    [[nodiscard]] int remainingSecondsValue() const;
    [[nodiscard]] int initialDurationValue() const;
    [[nodiscard]] std::unique_ptr<TimerLogic> makeLogic(std::chrono::seconds duration);
    // Emits the change signals of the values that the countdown derives.
    void syncCountdown();
    void onTimerComplete();
    void start(std::optional<MonotonicTime> instant);

    const int m_key;
    TimerServices m_services;
    std::unique_ptr<TimerLogic> m_timerLogic;
    QString m_timerName;
    bool m_pauseAfter = true;
    bool m_isBlinking = false;
    bool m_retired = false;

    std::chrono::seconds m_shownRemaining {};
    std::chrono::seconds m_shownDuration {};
};
