#include "mainapp.h"

#include "applocale.h"
#include "localesettings.h"
#include "platformservices.h"
#include "settings.h"
#include "translations.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

MainApp::MainApp(QObject *parent)
    : QObject(parent)
{
    connect(
        &LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &MainApp::applyLocale);
    applyLocale();

    const PlatformServices &platform = PlatformServices::instance();
    ChainServices services;
    services.timers.clock = &m_clock;
    services.timers.scheduler = &m_scheduler;
    services.timers.soundPlayer = platform.soundPlayer;
    services.timers.settings = [] { return settingsProvider.read().settings(); };
    services.notifications = platform.notifications;
    services.wakeLock = platform.wakeLock;
    m_mainState = std::make_unique<MainWidgetState>(services);
    QQmlEngine::setObjectOwnership(m_mainState.get(), QQmlEngine::CppOwnership);

    // Until the saved list is loaded in its place, the screen starts with one
    // default row.
    m_mainState->appendRow();

    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (application) {
        connect(application, &QGuiApplication::applicationStateChanged, m_mainState.get(),
            &MainWidgetState::onLifecycleChanged);
    }
}

MainApp::~MainApp() = default;

QString MainApp::title() const
{
    return t().appName;
}

SettingsNotifier *MainApp::settings() const
{
    return &settingsProvider.read();
}

void MainApp::applyLocale()
{
    // Standard texts and number formats of the controls follow the language.
    QLocale::setDefault(QLocale(AppLocaleUtils::languageCode(t().locale)));
    // Window managers show it next to the window's own title.
    QGuiApplication::setApplicationDisplayName(title());
    Q_EMIT titleChanged();
}
