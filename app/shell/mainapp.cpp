#include "mainapp.h"

#include "applocale.h"
#include "clipboard.h"
#include "linksource.h"
#include "localesettings.h"
#include "platformservices.h"
#include "preferencesstore.h"
#include "appsettings.h"
#include "sleepmonitor.h"
#include "translations.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

MainApp::MainApp(const PlatformServices &platform, PreferencesStore &preferences,
    AppSettings &settings, LocaleSettings &locale, QObject *parent)
    : QObject(parent)
    , m_locale(locale)
    , m_settings(&settings)
    , m_prompts(new DialogPrompts(this))
    , m_tutorial(new TutorialModel(preferences, this))
{
    connect(&locale, &LocaleSettings::localeChanged, this, &MainApp::applyLocale);
    applyLocale();

    // Qt's timers stand still while the machine sleeps: at the resume the
    // countdowns look at the clock at once, and what ran out completes.
    if (platform.sleep) {
        connect(platform.sleep, &SleepMonitor::resumed, this, [this] { m_scheduler.recheck(); });
    }

    ChainServices services;
    services.timers.clock = &m_clock;
    services.timers.scheduler = &m_scheduler;
    services.timers.soundPlayer = platform.soundPlayer;
    services.timers.settings = [notifier = &settings] { return notifier->settings(); };
    services.timers.locale = &locale;
    services.notifications = platform.notifications;
    services.wakeLock = platform.wakeLock;
    m_mainState = std::make_unique<MainController>(services);
    QQmlEngine::setObjectOwnership(m_mainState.get(), QQmlEngine::CppOwnership);
    m_launcher = std::make_unique<LauncherProgress>(m_mainState->chain(), platform.taskbar);

    // The saved list, or one default row on the first run.
    MainController::ListServices lists;
    lists.preferences = &preferences;
    lists.prompts = m_prompts;
    m_prompts->setFileChooser(platform.fileChooser, &locale);
    lists.clipboard = platform.clipboard;
    lists.links = platform.appLinks;
    m_mainState->onCreated(lists);

    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (application) {
        connect(application, &QGuiApplication::applicationStateChanged, m_mainState.get(),
            &MainController::setApplicationState);
    }
}

MainApp::~MainApp() = default;

QString MainApp::title() const
{
    return m_locale.translations().appName;
}

void MainApp::applyLocale()
{
    // Standard texts and number formats of the controls follow the language.
    const QLocale language(AppLocales::languageCode(m_locale.translations().locale));
    QLocale::setDefault(language);
    // The toolkit's own texts (the file dialogs) too.
    m_toolkitTexts.use(language);
    // Window managers show it next to the window's own title.
    QGuiApplication::setApplicationDisplayName(title());
    Q_EMIT titleChanged();
}
