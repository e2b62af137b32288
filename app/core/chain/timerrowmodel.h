#pragma once

#include <QAbstractListModel>
#include <QList>

class TimerRow;

// The rows of the current list in running order, with the chain's running
// flag of each. Rows keep their identity: a move is a move of the model
// (beginMoveRows), so a view keeps the delegate and its live countdown.
// The chain (TimerChain) keeps it up to date; views only read it.
class TimerRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerRowModel)

public:
    enum Role {
        RowRole = Qt::UserRole + 1,
        KeyRole,
        IsRunningRole,
        IsNextRole,
    };
    Q_ENUM(Role)

    explicit TimerRowModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(
        const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int size() const { return int(m_entries.size()); }
    [[nodiscard]] TimerRow *at(int position) const;
    // The position of the row with `key`, or -1.
    [[nodiscard]] int indexOfKey(int key) const;
    [[nodiscard]] int indexOf(const TimerRow *row) const;
    [[nodiscard]] bool isRunning(int position) const;
    [[nodiscard]] int markerIndex() const { return m_markerIndex; }
    [[nodiscard]] QList<int> keys() const;
    [[nodiscard]] QList<bool> runningFlags() const;

    void append(TimerRow *row);
    // Puts `rows` in place of every row, told to views as one reset; no row
    // runs and the row at `markerIndex` (or none for -1) carries the marker.
    // The caller owns the rows taken out.
    [[nodiscard]] QList<TimerRow *> replaceAll(const QList<TimerRow *> &rows, int markerIndex);
    // Takes the row out; the caller owns it from then on.
    TimerRow *takeAt(int position);
    // Moves the row at `from` so that it ends at position `to`.
    void move(int from, int to);
    void setRunning(int position, bool running);
    // The row that carries the next marker, or -1.
    void setMarkerIndex(int position);

private:
    struct Entry
    {
        TimerRow *row = nullptr;
        bool running = false;
    };
    [[nodiscard]] bool isValidPosition(int position) const;
    void notifyRole(int position, int role);

    QList<Entry> m_entries;
    int m_markerIndex = -1;
};
