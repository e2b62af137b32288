/*
 * Finds the top left corner for a text near a marked item by scoring a grid of candidate places.
 * Setters that change the frame, the mark or the avoided items go through track(), which rebuilds
 * the trackers; the others call update() directly. update() widens the tracked rectangles into
 * cut-outs, hands them to the static place() and announces the position only if it differs. The
 * mark's tracker must stay first in m_tracked, because update() takes the mark from the front.
 */
#include "captionplacer.h"

#include "tutorialmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

CaptionPlacer::CaptionPlacer(QObject *parent)
    : QObject(parent)
{ }

// Defined here, where TrackedRect is a complete type: the header only declares it, and destroying
// m_tracked deletes the trackers.
CaptionPlacer::~CaptionPlacer() = default;

// Beside a mark at (100, 100) sized 60 x 40, a 100 x 50 text with gap 20 prefers (-20, 95). In an
// area from (20, 20) to (380, 280) that is clamped to x = 20 and covers 20 x 40 = 800 of the mark,
// so the free place (20, 160) wins.
QPointF CaptionPlacer::place(const QRectF &mark, const QSizeF &size, const QList<QRectF> &avoided,
    const QRectF &area, bool beside, bool alignRight, qreal gap)
{
    const qreal width = size.width();
    const qreal height = size.height();
    const QPointF preferred = beside
        ? QPointF(mark.left() - gap - width, mark.center().y() - height / 2)
        : QPointF(
            alignRight ? mark.right() - width : mark.center().x() - width / 2, mark.bottom() + gap);

    // The places worth trying: by the mark on each side, against the area's
    // edges, and just past each avoided cut-out, in both directions.
    QList<qreal> xs { preferred.x(), mark.left() - gap - width, mark.right() + gap,
        mark.right() - width, mark.center().x() - width / 2, area.left(), area.right() - width };
    QList<qreal> ys { preferred.y(), mark.bottom() + gap, mark.top() - gap - height,
        mark.center().y() - height / 2, area.top(), area.bottom() - height };
    for (const QRectF &taken : avoided) {
        xs << taken.left() - gap - width << taken.right() + gap;
        ys << taken.top() - gap - height << taken.bottom() + gap;
    }
    const auto clamped = [](qreal value, qreal low, qreal high) {
        // std::clamp needs low <= high; a text larger than the area would break that, and is held
        // to the left or top edge instead.
        return std::clamp(value, low, std::max(low, high));
    };

    QPointF best = preferred;
    qreal bestCovered = std::numeric_limits<qreal>::max();
    qreal bestDistance = std::numeric_limits<qreal>::max();
    // The preferred place comes first in both lists; if it needs no clamping and covers nothing,
    // its distance is 0 and no later candidate can beat it.
    for (const qreal y : std::as_const(ys)) {
        for (const qreal x : std::as_const(xs)) {
            const QRectF candidate(QPointF(clamped(x, area.left(), area.right() - width),
                                       clamped(y, area.top(), area.bottom() - height)),
                size);
            qreal covered = 0;
            for (const QRectF &taken : avoided) {
                const QRectF overlap = candidate.intersected(taken);
                // Rectangles that don't meet intersect in an empty one and add 0; where avoided
                // ones overlap each other, the shared part counts once for each.
                covered += overlap.width() * overlap.height();
            }
            const qreal distance
                = std::hypot(candidate.x() - preferred.x(), candidate.y() - preferred.y());
            // Less covered first; of two that cover as much, the nearer.
            if (covered < bestCovered - 0.5
                || (covered < bestCovered + 0.5 && distance < bestDistance)) {
                best = candidate.topLeft();
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void CaptionPlacer::setFrame(QQuickItem *frame)
{
    if (frame == m_frame)
        return;
    if (m_frame)
        disconnect(m_frame, nullptr, this, nullptr);
    // Set before track(), which hands m_frame to each new tracker.
    m_frame = frame;
    // The area that the text stays in is the frame's.
    if (frame) {
        connect(frame, &QQuickItem::widthChanged, this, &CaptionPlacer::update);
        connect(frame, &QQuickItem::heightChanged, this, &CaptionPlacer::update);
    }
    track();
    Q_EMIT frameChanged();
}

void CaptionPlacer::setMark(QQuickItem *mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    track();
    Q_EMIT markChanged();
}

void CaptionPlacer::setAvoided(const QVariantList &avoided)
{
    if (avoided == m_avoided)
        return;
    m_avoided = avoided;
    track();
    Q_EMIT avoidedChanged();
}

void CaptionPlacer::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    Q_EMIT layoutChanged();
    update();
}

void CaptionPlacer::setGap(qreal gap)
{
    if (qFuzzyCompare(gap, m_gap))
        return;
    m_gap = gap;
    Q_EMIT layoutChanged();
    update();
}

void CaptionPlacer::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT layoutChanged();
    update();
}

void CaptionPlacer::setBeside(bool beside)
{
    if (beside == m_beside)
        return;
    m_beside = beside;
    Q_EMIT layoutChanged();
    update();
}

void CaptionPlacer::setAlignRight(bool alignRight)
{
    if (alignRight == m_alignRight)
        return;
    m_alignRight = alignRight;
    Q_EMIT layoutChanged();
    update();
}

void CaptionPlacer::track()
{
    // Destroying the old trackers also drops their connections to update().
    m_tracked.clear();
    // The mark goes in even when null, so the front entry never stands for an avoided item.
    QList<QQuickItem *> items { m_mark };
    for (const QVariant &entry : std::as_const(m_avoided))
        items << qobject_cast<QQuickItem *>(entry.value<QObject *>());
    for (QQuickItem *item : std::as_const(items)) {
        auto tracked = std::make_unique<TrackedRect>();
        tracked->setFrame(m_frame);
        tracked->setItem(item);
        connect(tracked.get(), &TrackedRect::rectChanged, this, &CaptionPlacer::update);
        m_tracked.push_back(std::move(tracked));
    }
    update();
}

void CaptionPlacer::update()
{
    // Without a frame or a valid mark the last position stays and nothing is emitted.
    if (!m_frame || m_tracked.empty() || !m_tracked.front()->isValid())
        return;
    const auto cutOut = [this](const TrackedRect &tracked) {
        return tracked.rect().adjusted(-m_margin, -m_margin, m_margin, m_margin);
    };
    const QRectF mark = cutOut(*m_tracked.front());
    QList<QRectF> avoided;
    // Starts with the mark itself, so the text keeps off its cut-out too.
    for (const auto &tracked : m_tracked) {
        if (tracked->isValid())
            avoided << cutOut(*tracked);
    }
    const QRectF area
        = QRectF(0, 0, m_frame->width(), m_frame->height()).adjusted(m_gap, m_gap, -m_gap, -m_gap);
    const QPointF position = place(mark, m_size, avoided, area, m_beside, m_alignRight, m_gap);
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT positionChanged();
}
