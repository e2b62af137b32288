#pragma once

#include "appsettings.h"
#include "clock.h"
#include "dialogprompts.h"
#include "maincontroller.h"
#include "platformservices.h"
#include "toolkittranslations.h"
#include "tutorialmodel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class AppStrings;
class IncomingLinks;
class LauncherProgress;
class ListExchange;
class LocaleSettings;
class MaterialTheme;
class PasteAndDrop;
class PreferencesStore;
class QQmlEngine;
class QQuickWindow;
class SavedState;
class SingleInstance;
class WindowPlacement;

// The application root: builds every object that lives for the whole run,
// hands each its collaborators and connects them, and offers the root view
// what it needs from them. The application's display name follows the
// current language.
//
// The objects go in the reverse order of their making: the list flows go
// before the main screen's state that is their current list, which goes
// before the store and the settings it used; the platform services, children
// of this object, go last. The list is written one last time, while its rows
// are still there, before any of them goes.
class MainApp : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainApp)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged FINAL)
    Q_PROPERTY(AppSettings *settings READ settings CONSTANT FINAL)
    Q_PROPERTY(MainController *mainController READ mainController CONSTANT FINAL)
    Q_PROPERTY(DialogPrompts *prompts READ prompts CONSTANT FINAL)
    Q_PROPERTY(TutorialModel *tutorial READ tutorial CONSTANT FINAL)

public:
    // Builds the run for `window`, whose root view `engine` will make.
    // `instance` is this run's claim on the session (null when it runs
    // unguarded); it is taken over and serves the window and the links.
    // `incoming` are the links and files of the command line, handled once
    // the saved list has been loaded. A window `framedByHost` is placed and
    // sized by the host's own top-level window, not by this run.
    MainApp(QQmlEngine &engine, QQuickWindow &window, SingleInstance *instance,
        const QList<QUrl> &incoming, bool framedByHost = false, QObject *parent = nullptr);
    ~MainApp() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] AppSettings *settings() const { return m_settings.get(); }
    [[nodiscard]] MainController *mainController() const { return m_controller.get(); }
    // The questions of the list flows, for the screens' dialogs to answer.
    [[nodiscard]] DialogPrompts *prompts() const { return m_prompts.get(); }
    // Records that the tutorial has been seen.
    [[nodiscard]] TutorialModel *tutorial() const { return m_tutorial.get(); }
    [[nodiscard]] MaterialTheme &theme() const { return *m_theme; }
    [[nodiscard]] const PlatformServices &platform() const { return m_platform; }

Q_SIGNALS:
    void titleChanged();

private:
    void applyLocale();

    QQmlEngine &m_engine;
    QQuickWindow &m_window;
    // Its services are children of this object.
    PlatformServices m_platform;
    QPointer<SingleInstance> m_instance;
    std::unique_ptr<LocaleSettings> m_locale;
    std::unique_ptr<AppStrings> m_strings;
    std::unique_ptr<PreferencesStore> m_preferences;
    std::unique_ptr<WindowPlacement> m_placement;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<MaterialTheme> m_theme;
    SystemClock m_clock;
    QtScheduler m_scheduler { m_clock };
    ToolkitTranslations m_toolkitTexts;
    std::unique_ptr<DialogPrompts> m_prompts;
    std::unique_ptr<TutorialModel> m_tutorial;
    std::unique_ptr<MainController> m_controller;
    std::unique_ptr<SavedState> m_savedState;
    std::unique_ptr<ListExchange> m_exchange;
    std::unique_ptr<IncomingLinks> m_incomingLinks;
    // Goes before the chain it shows.
    std::unique_ptr<LauncherProgress> m_launcher;
    std::unique_ptr<PasteAndDrop> m_pasteAndDrop;
};
