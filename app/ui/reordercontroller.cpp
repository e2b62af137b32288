#include "reordercontroller.h"

#include <algorithm>

ReorderController::ReorderController(QObject *parent)
    : QObject(parent)
{ }

void ReorderController::begin(int index, const QList<qreal> &heights)
{
    if (index < 0 || index >= heights.size())
        return;
    m_heights = heights;
    m_tops.clear();
    m_middles.clear();
    qreal top = 0;
    for (const qreal height : heights) {
        m_tops.append(top);
        m_middles.append(top + height / 2);
        top += height;
    }
    m_dragIndex = index;
    m_targetIndex = -1;
    Q_EMIT activeChanged();
    setTarget(index);
}

void ReorderController::moveTo(qreal displacement)
{
    if (!isActive())
        return;
    // Moving down, the entry passes every entry whose middle its lower edge
    // has passed; moving up, every entry whose middle its upper edge has
    // passed. The others count where they stood when the drag began, so the
    // answer does not flicker while they move aside.
    const qreal top = m_tops.at(m_dragIndex) + displacement;
    const qreal bottom = top + m_heights.at(m_dragIndex);
    int above = 0;
    for (int i = 0; i < m_middles.size(); ++i) {
        if (i < m_dragIndex && m_middles.at(i) <= top)
            ++above;
        else if (i > m_dragIndex && m_middles.at(i) < bottom)
            ++above;
    }
    setTarget(above);
}

qreal ReorderController::edgeScrollStep(qreal y, qreal height)
{
    if (!(height > 0))
        return 0;
    // In a list lower than both bands the nearer edge wins.
    const bool up = y < height / 2;
    const qreal fromEdge = up ? y : height - y;
    if (fromEdge >= edgeZone)
        return 0;
    const qreal depth = std::clamp((edgeZone - fromEdge) / edgeZone, qreal(0), qreal(1));
    const qreal step = slowestStep + (fastestStep - slowestStep) * depth;
    return up ? -step : step;
}

void ReorderController::pointerAt(qreal y, qreal height)
{
    if (isActive())
        setScrollStep(edgeScrollStep(y, height));
}

void ReorderController::setScrollStep(qreal step)
{
    if (step == m_scrollStep)
        return;
    m_scrollStep = step;
    Q_EMIT scrollStepChanged();
}

void ReorderController::end()
{
    if (!isActive())
        return;
    const int from = m_dragIndex;
    const int to = m_targetIndex;
    reset();
    if (to != from)
        Q_EMIT moveRequested(from, to > from ? to + 1 : to);
}

void ReorderController::cancel()
{
    if (isActive())
        reset();
}

void ReorderController::setTarget(int target)
{
    if (target == m_targetIndex)
        return;
    m_targetIndex = target;
    const qreal room = m_heights.at(m_dragIndex);
    m_offsets = QList<qreal>(m_heights.size(), 0);
    for (int i = target; i < m_dragIndex; ++i)
        m_offsets[i] = room;
    for (int i = m_dragIndex + 1; i <= target; ++i)
        m_offsets[i] = -room;
    Q_EMIT targetIndexChanged();
}

void ReorderController::reset()
{
    // The drag ends before the offsets go, so that views stop animating the
    // entries first and the move lands them where they already stand.
    m_dragIndex = -1;
    setScrollStep(0);
    Q_EMIT activeChanged();
    m_targetIndex = -1;
    m_offsets = QList<qreal>(m_heights.size(), 0);
    m_heights.clear();
    m_tops.clear();
    m_middles.clear();
    Q_EMIT targetIndexChanged();
}
