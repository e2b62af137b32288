#include "itemorder.h"

#include <QQuickItem>

#include <algorithm>

ItemOrder::ItemOrder(QObject *parent)
    : QObject(parent)
{ }

void ItemOrder::sortByIndex(QQuickItem *container, const QString &name)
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
        if (child->objectName() != name)
            continue;
        bool ok = false;
        const int index = child->property("index").toInt(&ok);
        if (ok)
            entries.append({ index, child });
    }
    if (std::ranges::is_sorted(entries, {}, &Entry::index))
        return;
    std::ranges::stable_sort(entries, {}, &Entry::index);
    for (qsizetype i = 1; i < entries.size(); ++i)
        entries.at(i).item->stackAfter(entries.at(i - 1).item);
}
