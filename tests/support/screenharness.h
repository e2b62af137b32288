#pragma once

#include "timerrow.h"
#include "fakeservices.h"
#include "maincontroller.h"
#include "screenrules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

// The main screen in a window of its own over a chain in virtual time, for
// tests that drive it with real mouse and key events. Movements are not
// animated, so that every event's effect is there at once.
class ScreenHarness
{
public:
    ScreenHarness()
    {
        if (QQuickStyle::name() != QStringLiteral("Material"))
            QQuickStyle::setStyle(QStringLiteral("Material"));
        engine.addImportPath(QStringLiteral("qrc:/"));
        ScreenRules::of(engine)->setAnimations(false);
    }

    ~ScreenHarness()
    {
        delete screen;
        window.reset();
    }

    // Shows the main screen at `width` x `height` with `rows` rows.
    [[nodiscard]] bool show(int width, int height, int rows = 1)
    {
        for (int i = 0; i < rows; ++i)
            state.appendRow();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Rudozu/qml/MainPage.qml")));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        screen = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("mainController"), QVariant::fromValue(&state) } }));
        if (!screen)
            return false;
        window = std::make_unique<QQuickWindow>();
        screen->setParentItem(window->contentItem());
        resize(width, height);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // Keys reach the screen only in the active window.
        window->requestActivate();
        return QTest::qWaitForWindowActive(window.get());
    }

    void resize(int width, int height)
    {
        window->resize(width, height);
        screen->setSize(QSizeF(width, height));
        settle();
    }

    // Lets bindings, layouts and the scene catch up.
    void settle()
    {
        QCoreApplication::processEvents();
        if (window && window->isExposed())
            QVERIFY(QQuickTest::qWaitForPolish(window.get()));
    }

    // The first visual descendant of `root` (the whole window by default)
    // with this object name, or with `index` the index-th in tree order.
    [[nodiscard]] QQuickItem *item(
        const QString &name, int index = 0, QQuickItem *root = nullptr) const
    {
        QList<QQuickItem *> found;
        collect(root ? root : window->contentItem(), name, found);
        return index < found.size() ? found.at(index) : nullptr;
    }

    // The first shown item with this object name.
    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const
    {
        QList<QQuickItem *> found;
        collect(window->contentItem(), name, found);
        for (QQuickItem *item : std::as_const(found)) {
            if (item->isVisible())
                return item;
        }
        return nullptr;
    }

    // The list entry of the row at `index`.
    [[nodiscard]] QQuickItem *entry(int index) const
    {
        QVariant result;
        QMetaObject::invokeMethod(screen->property("list").value<QObject *>(), "entryAt",
            Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, index));
        return result.value<QQuickItem *>();
    }

    // A dialog of the screen; null until it was first needed.
    [[nodiscard]] QObject *popup(const char *name) const
    {
        return screen->property(name).value<QObject *>();
    }
    [[nodiscard]] bool isOpen(const char *name) const
    {
        const QObject *dialog = popup(name);
        return dialog && dialog->property("opened").toBool();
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

    // Presses at `from`, moves to `to` in small steps and, unless told
    // otherwise, releases there.
    void drag(QPoint from, QPoint to, bool release = true)
    {
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        constexpr int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QTest::mouseMove(window.get(), at, 10);
        }
        settle();
        if (release) {
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to, 10);
            settle();
        }
    }

    // Types ASCII text into whatever has the focus.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        settle();
    }

    void release(QPoint at)
    {
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 10);
        settle();
    }

    FakeServices services;
    MainController state { services.chain() };
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *screen = nullptr;

private:
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }
};
