/*
 * Shows a text as a QR code in three stages: encode() makes the modules when the text changes,
 * render() paints them into an image, and updatePaintNode() turns that image into a texture.
 * Whatever changes the picture sets m_dirty and calls update(), so the next updatePaintNode()
 * renders again. A mere move keeps the texture and only shifts the node's rectangle by
 * gridOffset().
 */
#include "qrcodeitem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <qrencode.h>

#include <cmath>
#include <memory>

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_modules = encode(text.toUtf8());
    m_dirty = true;
    update();
    Q_EMIT textChanged();
}

void QrCodeItem::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    m_dirty = true;
    update();
    Q_EMIT marginChanged();
}

std::optional<QrModules> QrCodeItem::encode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // Version 0 lets libqrencode choose the size. It returns null on failure, such as too much
    // data.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.data()),
            0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrModules modules;
    modules.size = code->width;
    modules.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    // In libqrencode's data the lowest bit of each byte is the colour, 1 for dark; the other bits
    // describe the module's role and are masked off.
    for (std::size_t i = 0; i < modules.dark.size(); ++i)
        modules.dark[i] = (code->data[i] & 1) != 0;
    return modules;
}

QImage QrCodeItem::render(const std::optional<QrModules> &modules, int pixelSize, int marginPixels)
{
    QImage image(qMax(pixelSize, 1), qMax(pixelSize, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int area = pixelSize - 2 * marginPixels;
    // With less than one pixel per module some modules would vanish, so the image stays white.
    if (!modules || modules->size <= 0 || area < modules->size)
        return image;
    // Module i spans the device pixels from edge(i) to edge(i + 1): the code
    // fills the area exactly, and modules differ by one pixel at most.
    const int n = modules->size;
    // With 21 modules, an area of 100 and no margin, the first edges are 0, 5, 10 and 14, so the
    // widths are 5, 5 and 4. Neighbours share an edge, which leaves no gaps.
    const auto edge = [&](int i) { return marginPixels + int(std::lround(double(i) * area / n)); };
    QPainter painter(&image);
    for (int y = 0; y < n; ++y) {
        const int top = edge(y);
        const int height = edge(y + 1) - top;
        for (int x = 0; x < n; ++x) {
            if (modules->at(x, y)) {
                const int left = edge(x);
                painter.fillRect(left, top, edge(x + 1) - left, height, Qt::black);
            }
        }
    }
    return image;
}

void QrCodeItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_dirty = true;
        update();
    }
}

void QrCodeItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The picture depends on the pixel ratio, and a texture belongs to the window that made it, so
    // either change needs a new one.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        m_dirty = true;
        update();
    }
    if (change == ItemSceneChange) {
        disconnect(m_frames);
        // The item may move with its dialog: after each frame that the window
        // draws anyway, put the code back on the pixel grid if it left it.
        if (value.window) {
            m_frames = connect(value.window, &QQuickWindow::afterAnimating, this, [this] {
                if (isVisible() && gridOffset() != m_drawnOffset)
                    update();
            });
        }
    }
}

QPointF QrCodeItem::gridOffset() const
{
    if (!window())
        return {};
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // At ratio 1.5 an item at x = 7 starts at device pixel 10.5. Rounding gives 11, so the offset
    // is 0.5 / 1.5, about 0.33 in item units.
    const QPointF scene = mapToScene(QPointF(0, 0)) * ratio;
    return QPointF(std::round(scene.x()) - scene.x(), std::round(scene.y()) - scene.y()) / ratio;
}

QSGNode *QrCodeItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Nearest);
        // A new node has no texture yet, so one is rendered even when nothing else changed.
        m_dirty = true;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const qreal side = qMin(width(), height());
    if (m_dirty) {
        // A side of 200 at ratio 1.25 gives 250 pixels and a margin of 10 gives 13, which leaves
        // 224 for the code.
        const int pixels = int(std::lround(side * ratio));
        const int margin = int(std::lround(m_margin * ratio));
        node->setTexture(window()->createTextureFromImage(render(m_modules, pixels, margin)));
        m_dirty = false;
    }
    // Texels land on whole device pixels: no filtering blurs an edge.
    m_drawnOffset = gridOffset();
    node->setRect(QRectF(m_drawnOffset, QSizeF(side, side)));
    return node;
}
