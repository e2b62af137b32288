#include "mainapp.h"

#include "appearance.h"
#include "applocale.h"
#include "appstrings.h"
#include "clipboard.h"
#include "filechooser.h"
#include "incominglinks.h"
#include "launcherprogress.h"
#include "linksource.h"
#include "listexchange.h"
#include "localesettings.h"
#include "materialtheme.h"
#include "notificationservice.h"
#include "pasteanddrop.h"
#include "portalfilechooser.h"
#include "preferencesstore.h"
#include "savedstate.h"
#include "singleinstance.h"
#include "sleepmonitor.h"
#include "soundplayer.h"
#include "taskbarprogress.h"
#include "wakelock.h"
#include "windowplacement.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickWindow>

MainApp::MainApp(QQmlEngine &engine, QQuickWindow &window, SingleInstance *instance,
    const QList<QUrl> &incoming, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_window(window)
    , m_instance(instance)
{
    auto *const application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());

    // The services of this platform, for the whole run.
    m_platform.registerAll(this);
    // Links and files given on the command line, or by a later start, reach
    // the main screen once it listens.
    // The hand-over has read them already and logged what it could not.
    for (const QUrl &link : incoming)
        m_platform.appLinks->deliver(link);
    if (m_instance) {
        m_instance->setParent(this);
        m_instance->serve(&window, m_platform.appLinks);
    }

    m_locale = std::make_unique<LocaleSettings>();
    m_locale->useDeviceLocale();
    if (application)
        m_locale->watch(*application);
    m_strings = std::make_unique<AppStrings>(*m_locale, nullptr);
    AppStrings::provide(engine, m_strings.get());

    // Preferences store: one object for the whole run.
    m_preferences = std::make_unique<PreferencesStore>(PreferencesStore::defaultFilePath());
    // Where the window was last time, when that still fits a screen.
    m_placement = std::make_unique<WindowPlacement>(window, *m_preferences);
    m_placement->restore();

    m_platform.notifications->initialize();

    m_settings = std::make_unique<AppSettings>(*m_preferences);

    m_theme = std::make_unique<MaterialTheme>(nullptr);
    MaterialTheme::provide(engine, m_theme.get());
    m_theme->follow(m_platform.appearance);
    if (auto *chooser = qobject_cast<PortalFileChooser *>(m_platform.fileChooser.data()))
        chooser->setParentWindow(&window);
    const auto paintBackground = [this] { m_window.setColor(m_theme->surface()); };
    paintBackground();
    connect(m_theme.get(), &MaterialTheme::colorsChanged, &window, paintBackground);

    connect(m_locale.get(), &LocaleSettings::localeChanged, this, &MainApp::applyLocale);
    applyLocale();

    m_prompts = std::make_unique<DialogPrompts>();
    m_prompts->setFileChooser(m_platform.fileChooser);
    m_tutorial = std::make_unique<TutorialModel>(*m_preferences);

    // Qt's timers stand still while the machine sleeps: at the resume the
    // countdowns look at the clock at once, and what ran out completes.
    if (m_platform.sleep) {
        connect(m_platform.sleep, &SleepMonitor::resumed, this, [this] { m_scheduler.recheck(); });
    }

    ChainServices services;
    services.timers.clock = &m_clock;
    services.timers.scheduler = &m_scheduler;
    services.timers.soundPlayer = m_platform.soundPlayer;
    services.timers.settings = [settings = m_settings.get()] { return settings->settings(); };
    services.notifications = m_platform.notifications;
    services.wakeLock = m_platform.wakeLock;
    m_controller = std::make_unique<MainController>(services);
    m_controller->setApplicationName(title());
    m_launcher = std::make_unique<LauncherProgress>(m_controller->chain(), m_platform.taskbar);
    if (application) {
        connect(application, &QGuiApplication::applicationStateChanged, m_controller.get(),
            &MainController::setApplicationState);
    }
    // A click on a notification brings the window forward.
    connect(m_controller.get(), &MainController::raiseRequested, &window,
        [&window] { PasteAndDrop::bringToFront(window); });

    // The saved list and history, and the lists that come in, over the main
    // screen's list.
    m_savedState = std::make_unique<SavedState>(*m_preferences, *m_controller, *m_prompts);
    if (application)
        m_savedState->saveAtQuit(*application);
    m_exchange = std::make_unique<ListExchange>(
        *m_controller, *m_savedState, *m_prompts, *m_platform.clipboard);
    m_controller->useLists(*m_savedState, *m_exchange);
    // A link can only ever import a list; one that arrives before the saved
    // list has been loaded waits for it.
    m_incomingLinks = std::make_unique<IncomingLinks>(
        [exchange = m_exchange.get()](
            nlohmann::ordered_json payload) { exchange->receiveList(std::move(payload)); });
    m_incomingLinks->initialize(*m_platform.appLinks);
    // Lists pasted with Ctrl+V or dropped onto the window.
    m_pasteAndDrop = std::make_unique<PasteAndDrop>(window, *m_controller, *m_exchange);

    for (QObject *shown : std::initializer_list<QObject *> {
             m_settings.get(), m_controller.get(), m_prompts.get(), m_tutorial.get() })
        QQmlEngine::setObjectOwnership(shown, QQmlEngine::CppOwnership);

    // The saved list, or one default row on the first run; then the
    // tutorial when it has not been shown.
    m_savedState->loadStateAndInitializeTutorial();
}

MainApp::~MainApp()
{
    // No list comes in any more, and the list is written while its rows are
    // still there.
    m_incomingLinks->stop();
    m_savedState->flush();
}

QString MainApp::title() const
{
    return tr("Vuzozaz", "appName");
}

void MainApp::applyLocale()
{
    // Standard texts and number formats of the controls follow the language.
    const QLocale language(AppLocales::languageCode(m_locale->locale()));
    QLocale::setDefault(language);
    // The toolkit's own texts (the file dialogs) too.
    m_toolkitTexts.use(language);
    // The name first, then the window's title that ends with it: on X11 the
    // toolkit adds the display name to a title that does not end with it,
    // at the moment the title is set.
    QGuiApplication::setApplicationDisplayName(title());
    if (m_controller)
        m_controller->setApplicationName(title());
    Q_EMIT titleChanged();
    // Every qsTr() binding of the open screens reads its text again, and so
    // do the texts the controller keeps.
    m_engine.retranslate();
    if (m_controller)
        m_controller->retranslate();
}
