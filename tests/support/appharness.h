#pragma once

#include "dialogprompts.h"
#include "fakeservices.h"
#include "linksource.h"
#include "listflows.h"
#include "maincontroller.h"
#include "preferencesstore.h"
#include "recordingclipboard.h"
#include "screenrules.h"
#include "appsettings.h"
#include "tutorialmodel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

// What the application root hands to its view, for tests: the main screen's
// state over fakes in virtual time, the real dialog prompts, the settings
// and the tutorial's record over a preferences file of the test's choosing.
class TestApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MainController *mainController MEMBER mainController CONSTANT FINAL)
    Q_PROPERTY(DialogPrompts *prompts MEMBER prompts CONSTANT FINAL)
    Q_PROPERTY(AppSettings *settings MEMBER settings CONSTANT FINAL)
    Q_PROPERTY(TutorialModel *tutorial MEMBER tutorial CONSTANT FINAL)

public:
    using QObject::QObject;

    MainController *mainController = nullptr;
    DialogPrompts *prompts = nullptr;
    AppSettings *settings = nullptr;
    TutorialModel *tutorial = nullptr;
};

// The whole root view (main screen, drawer, dialogs, tutorial) in a window
// of its own, driven with real mouse and key events. Movements are not
// animated. The saved state loads from `preferencesFile` as at start-up;
// `clipboard` replaces the recording one when given.
class AppHarness
{
public:
    explicit AppHarness(const QString &preferencesFile, Clipboard *systemClipboard = nullptr)
        : preferences(preferencesFile)
        , settings(preferences)
        , tutorialState(preferences)
    {
        if (QQuickStyle::name() != QStringLiteral("Material"))
            QQuickStyle::setStyle(QStringLiteral("Material"));
        engine.addImportPath(QStringLiteral("qrc:/"));
        ScreenRules::of(engine)->setAnimations(false);

        ChainServices chain = services.chain();
        chain.timers.settings = [this] { return settings.settings(); };
        state = std::make_unique<MainController>(chain);
        app.mainController = state.get();
        app.prompts = &prompts;
        app.settings = &settings;
        app.tutorial = &tutorialState;
        QQmlEngine::setObjectOwnership(state.get(), QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&prompts, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&settings, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&tutorialState, QQmlEngine::CppOwnership);
        clipboard = systemClipboard ? systemClipboard : &recordingClipboard;
    }

    ~AppHarness()
    {
        // The list is written while its rows are still there.
        lists.reset();
        delete root;
        window.reset();
    }

    // Shows the root view at `width` x `height`, then loads the saved state.
    [[nodiscard]] bool show(int width, int height)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Rudozu/qml/Main.qml")));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("app"), QVariant::fromValue(&app) } }));
        if (!root)
            return false;
        window = std::make_unique<QQuickWindow>();
        root->setParentItem(window->contentItem());
        window->resize(width, height);
        root->setSize(QSizeF(width, height));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        lists = std::make_unique<ListFlows>(*state, preferences, prompts, *clipboard, links);
        settle();
        return true;
    }

    void resize(int width, int height)
    {
        window->resize(width, height);
        root->setSize(QSizeF(width, height));
        settle();
    }

    void settle()
    {
        QCoreApplication::processEvents();
        if (window && window->isExposed())
            QVERIFY(QQuickTest::qWaitForPolish(window.get()));
    }

    [[nodiscard]] QObject *rootObject(const char *name) const
    {
        return root->property(name).value<QObject *>();
    }
    [[nodiscard]] QQuickItem *mainWidget() const
    {
        return qobject_cast<QQuickItem *>(rootObject("mainWidget"));
    }
    [[nodiscard]] QObject *drawer() const
    {
        return mainWidget()->property("drawer").value<QObject *>();
    }
    [[nodiscard]] bool drawerOpen() const { return drawer()->property("position").toReal() > 0; }

    // Every shown item with this object name, in the window and in its
    // popups, in tree order.
    [[nodiscard]] QList<QQuickItem *> visibleItems(const QString &name) const
    {
        QList<QQuickItem *> found;
        collect(window->contentItem(), name, found);
        return found;
    }
    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const
    {
        const auto found = visibleItems(name);
        return found.isEmpty() ? nullptr : found.first();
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
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
        settle();
    }

    FakeServices services;
    PreferencesStore preferences;
    AppSettings settings;
    TutorialModel tutorialState;
    DialogPrompts prompts;
    RecordingClipboard recordingClipboard;
    Clipboard *clipboard = nullptr;
    LinkSource links;
    std::unique_ptr<MainController> state;
    // Goes before the state it works on.
    std::unique_ptr<ListFlows> lists;
    TestApp app;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;

private:
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }
};
