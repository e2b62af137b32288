#include "mainapp.h"

#include "settings.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

MainApp::MainApp(QObject *parent)
    : QObject(parent)
{
    applyLocale();
}

QString MainApp::title() const
{
    return u"Vuzozaz"_s;
}

SettingsNotifier *MainApp::settings() const
{
    return &settingsProvider.read();
}

void MainApp::applyLocale()
{
    // Window managers show it next to the window's own title.
    QGuiApplication::setApplicationDisplayName(title());
    Q_EMIT titleChanged();
}
