#pragma once

#include "screenrules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

// A QML view in a window of its own, driven with real mouse and key events:
// what the harnesses of the main screen and of the whole application share.
// Movements are not animated, so that every event's effect is there at once.
class WindowHarness
{
    Q_DISABLE_COPY_MOVE(WindowHarness)

public:
    WindowHarness()
    {
        if (QQuickStyle::name() != QStringLiteral("Material"))
            QQuickStyle::setStyle(QStringLiteral("Material"));
        engine.addImportPath(QStringLiteral("qrc:/"));
        ScreenRules::of(engine)->setAnimations(false);
    }

    ~WindowHarness() { close(); }

    void resize(int width, int height)
    {
        window->resize(width, height);
        root->setSize(QSizeF(width, height));
        settle();
    }

    // Lets bindings, layouts and the scene catch up.
    void settle()
    {
        QCoreApplication::processEvents();
        if (window && window->isExposed())
            QVERIFY(QQuickTest::qWaitForPolish(window.get()));
    }

    [[nodiscard]] QPoint centreOf(const QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(const QQuickItem *item) { click(centreOf(item)); }
    void click(QPoint at)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
        settle();
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // The view loaded from QML.
    QQuickItem *root = nullptr;

protected:
    // Creates the view of `url` with these initial properties and shows it
    // at `width` x `height` in the active window.
    [[nodiscard]] bool load(const QUrl &url, const QVariantMap &properties, int width, int height)
    {
        QQmlComponent component(&engine, url);
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!root)
            return false;
        window = std::make_unique<QQuickWindow>();
        root->setParentItem(window->contentItem());
        window->resize(width, height);
        root->setSize(QSizeF(width, height));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // Keys reach the view only in the active window.
        window->requestActivate();
        return QTest::qWaitForWindowActive(window.get());
    }

    // Deletes the view and its window, before what the view shows goes.
    void close()
    {
        delete root;
        root = nullptr;
        window.reset();
    }

    // Appends the items below `item` (and itself) with this object name, in
    // tree order; with `shownOnly`, none of a hidden subtree.
    static void collect(
        QQuickItem *item, const QString &name, QList<QQuickItem *> &found, bool shownOnly)
    {
        if (shownOnly && !item->isVisible())
            return;
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, found, shownOnly);
    }
};
