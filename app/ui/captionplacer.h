#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class TrackedRect;

// Where the tutorial's text for a mark stands: under the mark (or at its
// left, `beside`), centred on it or ending with it (`alignRight`), `gap`
// away from its cut-out, inside the frame less `gap` at each side, and
// clear of every item it is to keep clear of (the marks and the row they
// are on) with their cut-outs' margin. Where that place is taken it moves
// as little as it can to one that is free; where none is, it takes the one
// that covers least. It follows the items as they move (TrackedRect).
class CaptionPlacer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CaptionPlacer)
    // The item in whose coordinates the text is placed.
    Q_PROPERTY(QQuickItem *frame READ frame WRITE setFrame NOTIFY frameChanged FINAL)
    // The control of the mark shown; null for none.
    Q_PROPERTY(QQuickItem *mark READ mark WRITE setMark NOTIFY markChanged FINAL)
    // The items the text keeps clear of (Items).
    Q_PROPERTY(QVariantList avoided READ avoided WRITE setAvoided NOTIFY avoidedChanged FINAL)
    // How far a cut-out reaches beyond its control.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY layoutChanged FINAL)
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY layoutChanged FINAL)
    // The text's size, with what stands under it.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool beside READ beside WRITE setBeside NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool alignRight READ alignRight WRITE setAlignRight NOTIFY layoutChanged FINAL)
    // The text's top left corner.
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged FINAL)

public:
    explicit CaptionPlacer(QObject *parent = nullptr);
    ~CaptionPlacer() override;

    // The rule: where a text of `size` goes for the cut-out `mark`, inside
    // `area`, clear of `avoided` (cut-outs, the mark's own among them).
    [[nodiscard]] static QPointF place(const QRectF &mark, const QSizeF &size,
        const QList<QRectF> &avoided, const QRectF &area, bool beside, bool alignRight, qreal gap);

    [[nodiscard]] QQuickItem *frame() const { return m_frame; }
    void setFrame(QQuickItem *frame);
    [[nodiscard]] QQuickItem *mark() const { return m_mark; }
    void setMark(QQuickItem *mark);
    [[nodiscard]] QVariantList avoided() const { return m_avoided; }
    void setAvoided(const QVariantList &avoided);
    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    [[nodiscard]] qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    [[nodiscard]] QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    [[nodiscard]] bool beside() const { return m_beside; }
    void setBeside(bool beside);
    [[nodiscard]] bool alignRight() const { return m_alignRight; }
    void setAlignRight(bool alignRight);
    [[nodiscard]] QPointF position() const { return m_position; }

Q_SIGNALS:
    void frameChanged();
    void markChanged();
    void avoidedChanged();
    void layoutChanged();
    void positionChanged();

private:
    // Follows the mark and the avoided items anew.
    void track();
    void update();

    QPointer<QQuickItem> m_frame;
    QPointer<QQuickItem> m_mark;
    QVariantList m_avoided;
    qreal m_margin = 10;
    qreal m_gap = 20;
    QSizeF m_size;
    bool m_beside = false;
    bool m_alignRight = false;
    QPointF m_position;
    // The mark first, then the avoided items.
    std::vector<std::unique_ptr<TrackedRect>> m_tracked;
};
