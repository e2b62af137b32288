#pragma once

#include "fakeservices.h"
#include "maincontroller.h"
#include "timerrow.h"
#include "windowharness.h"

// The main screen in a window of its own over a chain in virtual time, for
// tests that drive it with real mouse and key events. Movements are not
// animated, so that every event's effect is there at once.
class ScreenHarness : public WindowHarness
{
public:
    ~ScreenHarness() { close(); }

    // Shows the main screen at `width` x `height` with `rows` rows.
    [[nodiscard]] bool show(int width, int height, int rows = 1)
    {
        for (int i = 0; i < rows; ++i)
            state.appendRow();
        return load(QUrl(QStringLiteral("qrc:/Rudozu/qml/MainPage.qml")),
            { { QStringLiteral("mainController"), QVariant::fromValue(&state) } }, width, height);
    }

    // The first visual descendant of `within` (the whole window by default)
    // with this object name, or with `index` the index-th in tree order.
    [[nodiscard]] QQuickItem *item(
        const QString &name, int index = 0, QQuickItem *within = nullptr) const
    {
        QList<QQuickItem *> found;
        collect(within ? within : window->contentItem(), name, found, false);
        return index < found.size() ? found.at(index) : nullptr;
    }

    // The first shown item with this object name.
    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const
    {
        QList<QQuickItem *> found;
        collect(window->contentItem(), name, found, false);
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
        QMetaObject::invokeMethod(root->property("list").value<QObject *>(), "entryAt",
            Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, index));
        return result.value<QQuickItem *>();
    }

    // A dialog of the screen; null until it was first needed.
    [[nodiscard]] QObject *popup(const char *name) const
    {
        return root->property(name).value<QObject *>();
    }
    [[nodiscard]] bool isOpen(const char *name) const
    {
        const QObject *dialog = popup(name);
        return dialog && dialog->property("opened").toBool();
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
};
