/*
 * Holds the minutes and seconds being picked for one row. open() fills both from the row, the
 * select calls change them by wheel index, and confirm() writes them back and lets go of the row.
 * The private setters signal only on a real change.
 */
#include "durationmodel.h"

#include "timerrow.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <numeric>

DurationModel::DurationModel(QObject *parent)
    : QObject(parent)
{
    setMinuteValues(0);
}

QList<int> DurationModel::secondValues() const
{
    QList<int> values(kMaxWheelSeconds + 1);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

int DurationModel::minuteIndex() const
{
    return int(m_minuteValues.indexOf(m_minutes));
}

bool DurationModel::open(TimerRow *row)
{
    if (!row || row->isRunning())
        return false;
    // The clamp comes before the narrowing to int, so a negative remainder becomes 0 and a huge
    // one INT_MAX.
    const int remaining = int(std::clamp<qint64>(row->remainingSeconds().count(), 0, INT_MAX));
    if (m_row != row) {
        m_row = row;
        Q_EMIT rowChanged();
    }
    // The list must hold the value before minutesChanged makes minuteIndex() look it up. With 6130
    // seconds left, 102 joins the list at index 100, then minutes becomes 102 and seconds 10.
    setMinuteValues(remaining / 60);
    setMinutes(remaining / 60);
    setSeconds(remaining % 60);
    return true;
}

void DurationModel::selectMinuteIndex(int index)
{
    if (index < 0 || index >= m_minuteValues.size())
        return;
    setMinutes(m_minuteValues.at(index));
}

void DurationModel::selectSecondIndex(int index)
{
    if (index < 0 || index > kMaxWheelSeconds)
        return;
    setSeconds(index);
}

DurationModel::Outcome DurationModel::confirm()
{
    if (m_minutes == 0 && m_seconds == 0)
        return Outcome::ZeroDuration;
    // m_row reads as null if the row was destroyed while the picker was open; nothing is written
    // then, and the outcome is still Done.
    if (TimerRow *row = m_row) {
        const bool refused = row->isRunning();
        row->setInitialDuration(std::chrono::seconds(m_minutes * 60 + m_seconds));
        // A row that started meanwhile keeps its durations; the list is
        // saved all the same.
        if (refused)
            row->requestSave();
    }
    close();
    return Outcome::Done;
}

void DurationModel::close()
{
    if (!m_row)
        return;
    m_row = nullptr;
    Q_EMIT rowChanged();
}

void DurationModel::setMinutes(int minutes)
{
    if (minutes == m_minutes)
        return;
    m_minutes = minutes;
    Q_EMIT minutesChanged();
}

void DurationModel::setSeconds(int seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    Q_EMIT secondsChanged();
}

void DurationModel::setMinuteValues(int extraMinutes)
{
    QList<int> values(kMaxWheelMinutes + 1);
    std::iota(values.begin(), values.end(), 0);
    if (extraMinutes > kMaxWheelMinutes)
        values.append(extraMinutes);
    if (values == m_minuteValues)
        return;
    m_minuteValues = values;
    Q_EMIT minuteValuesChanged();
}
