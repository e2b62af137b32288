#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One drag of a list entry by its handle. The view reports the entries'
// heights when the drag starts and the dragged entry's vertical displacement
// as it moves; the controller answers where the entry would land and by how
// much every other entry moves aside to make room. Releasing at another
// place asks for the move with the index of the gap, counted while the
// dragged entry still stands in its old place (dropping an entry just below
// its lower neighbour gives old + 2).
class ReorderController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ReorderController)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged FINAL)
    Q_PROPERTY(int dragIndex READ dragIndex NOTIFY activeChanged FINAL)
    // Where the dragged entry would stand after the move; -1 without a drag.
    Q_PROPERTY(int targetIndex READ targetIndex NOTIFY targetIndexChanged FINAL)
    // Vertical shift of each entry that makes room for the dragged one (0 for
    // the dragged entry itself, which follows the pointer).
    Q_PROPERTY(QList<qreal> offsets READ offsets NOTIFY targetIndexChanged FINAL)
    // Pixels by which the list scrolls at each frame while the pointer holds
    // the dragged entry near one of the list's edges: negative up, positive
    // down, 0 elsewhere and without a drag.
    Q_PROPERTY(qreal scrollStep READ scrollStep NOTIFY scrollStepChanged FINAL)

public:
    explicit ReorderController(QObject *parent = nullptr);

    [[nodiscard]] bool isActive() const { return m_dragIndex >= 0; }
    [[nodiscard]] int dragIndex() const { return m_dragIndex; }
    [[nodiscard]] int targetIndex() const { return m_targetIndex; }
    [[nodiscard]] QList<qreal> offsets() const { return m_offsets; }
    [[nodiscard]] qreal scrollStep() const { return m_scrollStep; }

    // The band along each edge of the list in which a held entry scrolls it.
    static constexpr qreal edgeZone = 48;
    // The steps at the band's inner border and at the edge (or beyond it).
    static constexpr qreal slowestStep = 4;
    static constexpr qreal fastestStep = 16;
    // The scroll step for a pointer at `y` in a list `height` tall: faster
    // the deeper the pointer is in the band.
    [[nodiscard]] static qreal edgeScrollStep(qreal y, qreal height);

    // Starts dragging entry `index` of entries with these heights, laid out
    // one below the other. Ignored for an index outside the list.
    Q_INVOKABLE void begin(int index, const QList<qreal> &heights);
    // The dragged entry now stands `displacement` below its own place
    // (negative: above).
    Q_INVOKABLE void moveTo(qreal displacement);
    // The pointer holding the dragged entry is at `y` in the list, which is
    // `height` tall: sets the scroll step. Ignored without a drag.
    Q_INVOKABLE void pointerAt(qreal y, qreal height);
    // Drops the entry: emits moveRequested when it lands at another place.
    Q_INVOKABLE void end();
    // Abandons the drag without moving anything.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void activeChanged();
    void targetIndexChanged();
    void scrollStepChanged();
    void moveRequested(int oldIndex, int newIndex);

private:
    void setTarget(int target);
    void reset();
    void setScrollStep(qreal step);

    QList<qreal> m_heights;
    QList<qreal> m_tops;
    QList<qreal> m_middles;
    QList<qreal> m_offsets;
    int m_dragIndex = -1;
    int m_targetIndex = -1;
    qreal m_scrollStep = 0;
};
