// The application library's entry point, called by the engine once it has
// loaded the library: prepares, strictly one after another, what the first
// screen needs and puts the root view into the engine's window.

#include "appentry.h"

#include "appearance.h"
#include "linksource.h"
#include "localesettings.h"
#include "mainapp.h"
#include "materialtheme.h"
#include "notificationservice.h"
#include "platformservices.h"
#include "preferencesstore.h"
#include "settings.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStartup, "rudozu.startup", QtInfoMsg)

extern "C" Q_DECL_EXPORT bool rudozu_main(const RudozuAppContext *context, QString *error)
{
    if (context->abiVersion != kRudozuAppAbiVersion) {
        *error = u"the engine speaks another interface version"_s;
        return false;
    }
    QObject *const app = QCoreApplication::instance();
    QQuickStyle::setStyle(u"Material"_s);

    // The services of this platform, for the whole run.
    static PlatformServices platform;
    platform.registerAll(app);
    // Links given on the command line reach the main screen once it listens.
    QStringList arguments;
    for (int i = 0; i < context->argc; ++i)
        arguments.append(QString::fromUtf8(context->argv[i]));
    for (const QUrl &link : LinkSource::linksFromArguments(arguments))
        platform.appLinks->deliver(link);

    LocaleSettings::instance().useDeviceLocale();

    // Preferences store: one object for the whole run.
    auto *preferences = new PreferencesStore(PreferencesStore::defaultFilePath(), app);

    platform.notifications->initialize();

    auto *settings = new SettingsNotifier(*preferences, app);

    auto *theme = new MaterialTheme(app);
    MaterialTheme::provide(*context->engine, theme);
    theme->follow(platform.appearance);

    QQuickWindow *const window = context->window;
    const auto paintBackground = [window, theme] { window->setColor(theme->surface()); };
    paintBackground();
    QObject::connect(theme, &MaterialTheme::colorsChanged, window, paintBackground);

    auto *root = new MainApp(platform, *preferences, *settings, LocaleSettings::instance(), app);
    // The module's QML types are found through its qmldir in the resources.
    context->engine->addImportPath(u"qrc:/"_s);
    QQmlComponent component(context->engine, QUrl(u"qrc:/Rudozu/qml/Main.qml"_s));
    if (!component.isReady()) {
        *error = u"the main screen failed to load: "_s + component.errorString().simplified();
        return false;
    }
    QObject *object
        = component.createWithInitialProperties({ { u"app"_s, QVariant::fromValue(root) } });
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        *error = u"the main screen failed to load: "_s + component.errorString().simplified();
        delete object;
        return false;
    }
    item->setParentItem(window->contentItem());
    item->setParent(window);
    const auto fill = [window, item] { item->setSize(window->size()); };
    fill();
    QObject::connect(window, &QWindow::widthChanged, item, fill);
    QObject::connect(window, &QWindow::heightChanged, item, fill);
    qCDebug(lcStartup) << "root view ready";
    return true;
}
