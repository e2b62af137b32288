/*
 * Keeps one flag that says whether a visible item of the overlay belongs to a modal popup. Changes
 * to the overlay's children, an item's visibility or a popup's modal property lead to update(),
 * which works the flag out afresh and makes the connections that will call it again.
 */
#include "modalpopups.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace {

// The popup that `item` shows, and so its `modal` property: the first of its
// QObject parents that has one.
const QObject *popupOf(const QQuickItem *item)
{
    for (const QObject *object = item; object; object = object->parent()) {
        if (object->metaObject()->indexOfProperty("modal") >= 0)
            return object;
    }
    return nullptr;
}

} // namespace

ModalPopups::ModalPopups(QObject *parent)
    : QObject(parent)
{ }

void ModalPopups::setOverlay(QQuickItem *overlay)
{
    if (m_overlay == overlay)
        return;
    if (m_overlay)
        disconnect(m_overlay, nullptr, this, nullptr);
    m_overlay = overlay;
    if (overlay)
        connect(overlay, &QQuickItem::childrenChanged, this, &ModalPopups::update);
    Q_EMIT overlayChanged();
    update();
}

void ModalPopups::update()
{
    // The modal property is looked up by name at run time, so its notify signal is a QMetaMethod,
    // and connecting that needs the slot as one too.
    const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSlot("update()"));
    bool open = false;
    if (m_overlay) {
        // The loop goes on after a modal popup is found, because hidden and later items must be
        // connected too. Unique connections keep repeated passes from adding up.
        for (QQuickItem *item : m_overlay->childItems()) {
            connect(item, &QQuickItem::visibleChanged, this, &ModalPopups::update,
                Qt::UniqueConnection);
            const QObject *popup = popupOf(item);
            if (!popup)
                continue;
            // A drawer turns modal or not with the width of the window.
            const QMetaProperty modal
                = popup->metaObject()->property(popup->metaObject()->indexOfProperty("modal"));
            if (modal.hasNotifySignal())
                connect(popup, modal.notifySignal(), this, changed, Qt::UniqueConnection);
            if (item->isVisible() && modal.read(popup).toBool())
                open = true;
        }
    }
    if (open == m_open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}
