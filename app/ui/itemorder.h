#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The order of a view's items among their siblings, which is the order in
// which Tab visits their controls. A view that makes its entries as they
// scroll into sight adds an entry for an upper row after the lower ones;
// this puts them back in the order of their rows.
class ItemOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ItemOrder)

public:
    explicit ItemOrder(QObject *parent = nullptr);

    // Stacks the children of `container` that carry an "index" property
    // (a view's entries; not its header or footer) by it, the lowest first,
    // each right after the one before; the other children keep their places.
    Q_INVOKABLE static void sortByIndex(QQuickItem *container);
};
