/*
 * Reorders sibling items by collecting those with an integer index, sorting them and restacking
 * them pairwise.
 */
#include "itemorder.h"

#include <QQuickItem>

#include <algorithm>

ItemOrder::ItemOrder(QObject *parent)
    : QObject(parent)
{ }

void ItemOrder::sortByIndex(QQuickItem *container)
{
    if (!container)
        return;
    struct Entry
    {
        int index;
        QQuickItem *item;
    };
    QList<Entry> entries;
    const QList<QQuickItem *> children = container->childItems();
    for (QQuickItem *child : children) {
        const QVariant value = child->property("index");
        if (value.typeId() == QMetaType::Int)
            entries.append({ value.toInt(), child });
    }
    if (std::ranges::is_sorted(entries, {}, &Entry::index))
        return;
    std::ranges::stable_sort(entries, {}, &Entry::index);
    // Each item lands right after one already placed: children stacked as 3, 4, 2 become 4, 2, 3
    // and then 2, 3, 4.
    for (qsizetype i = 1; i < entries.size(); ++i)
        entries.at(i).item->stackAfter(entries.at(i - 1).item);
}
