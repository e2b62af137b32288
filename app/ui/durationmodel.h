#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TimerRow;

// The duration picker of one row: two wheels, minutes 0-99 and seconds 0-59,
// starting at the row's remaining time as the row shows it. It opens only for
// a row that is not running. "Set" refuses zero (the view shows the alert
// and stays open); otherwise it gives the row the chosen duration and saves
// the list, also when the row started meanwhile and therefore keeps its
// durations. Remaining minutes beyond the wheel's 99 (from stored data) are
// kept, as an extra last value of the minute wheel, until the wheel is
// turned.
class DurationModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(DurationModel)
    Q_PROPERTY(TimerRow *row READ row NOTIFY rowChanged FINAL)
    Q_PROPERTY(int minutes READ minutes NOTIFY minutesChanged FINAL)
    Q_PROPERTY(int seconds READ seconds NOTIFY secondsChanged FINAL)
    // What each wheel offers, top to bottom, and where it stands.
    Q_PROPERTY(QList<int> minuteValues READ minuteValues NOTIFY minuteValuesChanged FINAL)
    Q_PROPERTY(QList<int> secondValues READ secondValues CONSTANT FINAL)
    Q_PROPERTY(int minuteIndex READ minuteIndex NOTIFY minutesChanged FINAL)
    Q_PROPERTY(int secondIndex READ secondIndex NOTIFY secondsChanged FINAL)

public:
    static constexpr int kMaxWheelMinutes = 99;
    static constexpr int kMaxWheelSeconds = 59;

    enum class Outcome {
        ZeroDuration, // show the alert, the picker stays open
        Done, // the picker closes
    };
    Q_ENUM(Outcome)

    explicit DurationModel(QObject *parent = nullptr);

    [[nodiscard]] TimerRow *row() const { return m_row; }
    [[nodiscard]] int minutes() const { return m_minutes; }
    [[nodiscard]] int seconds() const { return m_seconds; }
    [[nodiscard]] QList<int> minuteValues() const { return m_minuteValues; }
    [[nodiscard]] QList<int> secondValues() const;
    [[nodiscard]] int minuteIndex() const;
    [[nodiscard]] int secondIndex() const { return m_seconds; }

    // Prepares the picker for `row`; false (and nothing prepared) when there
    // is no row or it runs: then no dialog opens.
    Q_INVOKABLE bool open(TimerRow *row);
    // A wheel was turned to the value at `index`.
    Q_INVOKABLE void selectMinuteIndex(int index);
    Q_INVOKABLE void selectSecondIndex(int index);
    // "Set".
    Q_INVOKABLE Outcome confirm();
    // "Cancel" or any other way of closing: forgets the row.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void rowChanged();
    void minutesChanged();
    void secondsChanged();
    void minuteValuesChanged();

private:
    void setMinutes(int minutes);
    void setSeconds(int seconds);
    void setMinuteValues(int extraMinutes);

    QPointer<TimerRow> m_row;
    int m_minutes = 0;
    int m_seconds = 0;
    QList<int> m_minuteValues;
};
