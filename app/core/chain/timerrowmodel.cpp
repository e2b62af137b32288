/*
 * Presents the rows as a flat Qt list model that pairs each row pointer with a running flag and
 * keeps one marker position beside the list. Because the marker is a position and not a pointer,
 * taking out or moving a row must shift it to keep it on the same row. Changes of the list run
 * between Qt's begin and end calls, while flag and marker changes are announced per role through
 * notifyRole(). The model does not delete rows.
 */
#include "timerrowmodel.h"

#include "timerrow.h"

using namespace Qt::StringLiterals;

TimerRowModel::TimerRowModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int TimerRowModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : size();
}

QVariant TimerRowModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes of another model or beyond the end, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(entry.row);
    case KeyRole:
        return entry.row->key();
    case IsRunningRole:
        return entry.running;
    case IsNextRole:
        // Derived from the single marker position, so at most one row can answer true.
        return index.row() == m_markerIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> TimerRowModel::roleNames() const
{
    return {
        { RowRole, "row"_ba },
        { KeyRole, "key"_ba },
        { IsRunningRole, "isRunning"_ba },
        { IsNextRole, "isNext"_ba },
    };
}

TimerRow *TimerRowModel::at(int position) const
{
    return isValidPosition(position) ? m_entries.at(position).row : nullptr;
}

int TimerRowModel::indexOfKey(int key) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_entries.at(i).row->key() == key)
            return i;
    }
    return -1;
}

int TimerRowModel::indexOf(const TimerRow *row) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_entries.at(i).row == row)
            return i;
    }
    return -1;
}

bool TimerRowModel::isRunning(int position) const
{
    return isValidPosition(position) && m_entries.at(position).running;
}

QList<int> TimerRowModel::keys() const
{
    QList<int> keys;
    keys.reserve(size());
    for (const Entry &entry : m_entries)
        keys.append(entry.row->key());
    return keys;
}

QList<bool> TimerRowModel::runningFlags() const
{
    QList<bool> flags;
    flags.reserve(size());
    for (const Entry &entry : m_entries)
        flags.append(entry.running);
    return flags;
}

void TimerRowModel::append(TimerRow *row)
{
    // First and last are both the old size, since one row is added at the end: with 3 rows it
    // becomes row 3. The marker needs no shift.
    beginInsertRows({}, size(), size());
    m_entries.append({ row, false });
    endInsertRows();
}

QList<TimerRow *> TimerRowModel::replaceAll(const QList<TimerRow *> &rows, int markerIndex)
{
    QList<TimerRow *> old;
    old.reserve(size());
    beginResetModel();
    for (const Entry &entry : std::as_const(m_entries))
        old.append(entry.row);
    m_entries.clear();
    m_entries.reserve(rows.size());
    for (TimerRow *row : rows)
        m_entries.append({ row, false });
    // Checked after the refill, because isValidPosition() measures against the list as it is now.
    m_markerIndex = isValidPosition(markerIndex) ? markerIndex : -1;
    endResetModel();
    return old;
}

TimerRow *TimerRowModel::takeAt(int position)
{
    if (!isValidPosition(position))
        return nullptr;
    // With the marker at 3, taking row 1 moves it to 2 and taking row 3 itself clears it. The rows
    // that stay keep their isNext value, so no dataChanged is sent.
    if (position == m_markerIndex)
        m_markerIndex = -1;
    else if (position < m_markerIndex)
        --m_markerIndex;
    beginRemoveRows({}, position, position);
    TimerRow *row = m_entries.takeAt(position).row;
    endRemoveRows();
    return row;
}

void TimerRowModel::move(int from, int to)
{
    if (!isValidPosition(from) || !isValidPosition(to) || from == to)
        return;
    // beginMoveRows counts the destination before the move.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return;
    // The marker follows its row. With the marker at 2, moving row 1 to 3 pulls it down to 1, and
    // moving row 3 to 1 pushes it up to 3.
    const int marker = m_markerIndex;
    if (marker == from)
        m_markerIndex = to;
    else if (from < marker && marker <= to)
        --m_markerIndex;
    else if (to <= marker && marker < from)
        ++m_markerIndex;
    m_entries.move(from, to);
    endMoveRows();
}

void TimerRowModel::setRunning(int position, bool running)
{
    if (!isValidPosition(position) || m_entries.at(position).running == running)
        return;
    m_entries[position].running = running;
    notifyRole(position, IsRunningRole);
}

void TimerRowModel::setMarkerIndex(int position)
{
    // Positions out of range all become -1, so they clear the marker and compare equal to an
    // already cleared one.
    if (!isValidPosition(position))
        position = -1;
    if (position == m_markerIndex)
        return;
    const int old = m_markerIndex;
    m_markerIndex = position;
    // Sent after the new position is stored, so views read the new state for both rows. A position
    // of -1 on either side is dropped by notifyRole().
    notifyRole(old, IsNextRole);
    notifyRole(position, IsNextRole);
}

bool TimerRowModel::isValidPosition(int position) const
{
    return position >= 0 && position < size();
}

void TimerRowModel::notifyRole(int position, int role)
{
    if (!isValidPosition(position))
        return;
    const QModelIndex changed = index(position);
    Q_EMIT dataChanged(changed, changed, { role });
}
