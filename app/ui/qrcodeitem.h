#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The modules of a QR code: `size` x `size`, row by row, true for dark.
struct QrModules
{
    int size = 0;
    std::vector<bool> dark;

    [[nodiscard]] bool at(int x, int y) const { return dark[std::size_t(y * size + x)]; }
};

// A QR code of `text` (its UTF-8 bytes in byte mode, error correction level
// L, the smallest version that holds them), black on white with a white
// margin inside the item. The modules are drawn as rectangles on the device
// pixel grid, each edge on a whole device pixel, and shown without filtering,
// so the code stays sharp at every device pixel ratio. A text that no QR code
// holds leaves the item white.
class QrCodeItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(QrCodeItem)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged FINAL)
    // Whether the text fits a QR code and the item shows one.
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY textChanged FINAL)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    [[nodiscard]] bool hasCode() const { return m_modules.has_value(); }

    // The code of `bytes`, or nothing when no version holds them at level L.
    [[nodiscard]] static std::optional<QrModules> encode(const QByteArray &bytes);

    // The picture of the item at `pixelSize` device pixels square, with a
    // white margin of `marginPixels` device pixels on each side.
    [[nodiscard]] static QImage render(
        const std::optional<QrModules> &modules, int pixelSize, int marginPixels);

Q_SIGNALS:
    void textChanged();
    void marginChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // How far the item's top left corner is from the device pixel grid.
    [[nodiscard]] QPointF gridOffset() const;

    QString m_text;
    qreal m_margin = 10;
    std::optional<QrModules> m_modules;
    bool m_dirty = true;
    QPointF m_drawnOffset;
    QMetaObject::Connection m_frames;
};
