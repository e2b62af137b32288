#pragma once

#include "clock.h"
#include "dialogprompts.h"
#include "launcherprogress.h"
#include "maincontroller.h"
#include "appsettings.h"
#include "toolkittranslations.h"
#include "tutorialmodel.h"

#include <QObject>

#include <memory>

class LocaleSettings;
class PlatformServices;
class PreferencesStore;

// The application root: the objects that live for the whole run and what the
// root view needs from them. The application's display name follows the
// current language.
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
    // The main screen's state uses the platform's registered services, the
    // preferences and the settings that start-up made, and follows the
    // application's lifecycle and the locale.
    MainApp(const PlatformServices &platform, PreferencesStore &preferences,
        AppSettings &settings, LocaleSettings &locale, QObject *parent = nullptr);
    ~MainApp() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] AppSettings *settings() const { return m_settings; }
    [[nodiscard]] MainController *mainController() const { return m_mainState.get(); }
    // The questions of the list flows, for the screens' dialogs to answer.
    [[nodiscard]] DialogPrompts *prompts() const { return m_prompts; }
    // Records that the tutorial has been seen.
    [[nodiscard]] TutorialModel *tutorial() const { return m_tutorial; }

Q_SIGNALS:
    void titleChanged();

private:
    void applyLocale();

    LocaleSettings &m_locale;
    AppSettings *m_settings;
    SystemClock m_clock;
    QtScheduler m_scheduler { m_clock };
    ToolkitTranslations m_toolkitTexts;
    DialogPrompts *m_prompts;
    TutorialModel *m_tutorial;
    // Declared after what it uses, so it goes first.
    std::unique_ptr<MainController> m_mainState;
    // Goes before the chain it shows.
    std::unique_ptr<LauncherProgress> m_launcher;
};
