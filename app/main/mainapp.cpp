#include "mainapp.h"

#include "applocale.h"
#include "localesettings.h"
#include "settings.h"
#include "translations.h"

#include <QGuiApplication>
#include <QLocale>

MainApp::MainApp(QObject *parent)
    : QObject(parent)
{
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this,
            &MainApp::applyLocale);
    applyLocale();
}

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
