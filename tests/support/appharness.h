#pragma once

#include "appsettings.h"
#include "appstrings.h"
#include "dialogprompts.h"
#include "fakeservices.h"
#include "linksource.h"
#include "listflows.h"
#include "localesettings.h"
#include "maincontroller.h"
#include "preferencesstore.h"
#include "recordingclipboard.h"
#include "timerrow.h"
#include "tutorialmodel.h"
#include "windowharness.h"

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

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
class AppHarness : public WindowHarness
{
public:
    explicit AppHarness(const QString &preferencesFile, Clipboard *systemClipboard = nullptr)
        : preferences(preferencesFile)
        , settings(preferences)
        , tutorialState(preferences)
    {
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
        close();
    }

    // Shows the root view at `width` x `height`, then loads the saved state.
    [[nodiscard]] bool show(int width, int height)
    {
        if (!load(QUrl(QStringLiteral("qrc:/Rudozu/qml/Main.qml")),
                { { QStringLiteral("app"), QVariant::fromValue(&app) } }, width, height))
            return false;
        lists = std::make_unique<ListFlows>(*state, preferences, prompts, *clipboard, links);
        settle();
        return true;
    }

    // Switches the language of the shown screens, as the program does when
    // the desktop's language changes.
    void useLocale(AppLocale locale)
    {
        AppStrings::of(&engine)->locale().setLocale(locale);
        state->retranslate();
        settle();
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
        collect(window->contentItem(), name, found, true);
        return found;
    }
    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const
    {
        const auto found = visibleItems(name);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The first object under the root view with this object name, shown or not.
    [[nodiscard]] QObject *named(const QString &name) const
    {
        const auto found = root->findChildren<QObject *>(name);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Every dialog of the program, each with what opens it as a user or a
    // list flow would (the list must have a row and a history entry): for
    // tests that go through all of them. Each step returns the dialog.
    using DialogOpener = std::pair<QString, std::function<QObject *()>>;
    [[nodiscard]] QList<DialogOpener> everyDialog()
    {
        QQuickItem *const screen = mainWidget();
        const auto made = [this](const QString &name) -> QObject * {
            QObject *dialog = nullptr;
            std::ignore = QTest::qWaitFor([&] { return (dialog = named(name)) != nullptr; }, 5000);
            return dialog;
        };
        return {
            { QStringLiteral("duration picker"),
                [this, screen] {
                    QMetaObject::invokeMethod(screen, "showPicker",
                        Q_ARG(QVariant, QVariant::fromValue(state->chain().rowAt(0))));
                    return screen->property("picker").value<QObject *>();
                } },
            { QStringLiteral("zero alert"),
                [this, screen] {
                    QMetaObject::invokeMethod(screen, "showPicker",
                        Q_ARG(QVariant, QVariant::fromValue(state->chain().rowAt(0))));
                    QObject *alert = screen->property("picker")
                                         .value<QObject *>()
                                         ->property("zeroAlert")
                                         .value<QObject *>();
                    QMetaObject::invokeMethod(alert, "open");
                    return alert;
                } },
            { QStringLiteral("list name"),
                [screen] {
                    QMetaObject::invokeMethod(screen, "showListNameDialog");
                    return screen->property("listNameDialog").value<QObject *>();
                } },
            { QStringLiteral("timer name"),
                [this] {
                    QQuickItem *nameLine = visibleItem(QStringLiteral("timerName"));
                    QMetaObject::invokeMethod(nameLine, "showNameDialog");
                    return nameLine->findChild<QObject *>(QStringLiteral("timerNameDialog"));
                } },
            { QStringLiteral("settings"),
                [this] {
                    QMetaObject::invokeMethod(root, "openSettings");
                    return rootObject("settingsDialog");
                } },
            { QStringLiteral("confirmation"),
                [this, made] {
                    state->removeFromHistory(0);
                    return made(QStringLiteral("confirmDialog"));
                } },
            { QStringLiteral("import source"),
                [this, made] {
                    state->handleImport();
                    return made(QStringLiteral("importSourceDialog"));
                } },
            { QStringLiteral("import text"),
                [this, made] {
                    state->handleImport();
                    QObject *source = made(QStringLiteral("importSourceDialog"));
                    std::ignore = QTest::qWaitFor(
                        [&] { return source->property("opened").toBool(); }, 5000);
                    click(visibleItem(QStringLiteral("fromTextRow")));
                    return made(QStringLiteral("importTextDialog"));
                } },
            { QStringLiteral("export"),
                [this, made] {
                    state->handleExport();
                    return made(QStringLiteral("exportDialog"));
                } },
        };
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
};
