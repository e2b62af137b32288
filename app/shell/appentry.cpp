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
#include "pasteanddrop.h"
#include "platformservices.h"
#include "portalfilechooser.h"
#include "preferencesstore.h"
#include "appstrings.h"
#include "appsettings.h"
#include "singleinstance.h"
#include "windowplacement.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlFileSelector>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStartup, "rudozu.startup", QtInfoMsg)

namespace {

// Everything the application creates for its run, owned in one place and
// destroyed in the reverse order of creation: the main screen's state goes
// first and writes its last save through a store that is still there; the
// platform services, its children, go last.
class Application final : public QObject
{
public:
    explicit Application(QObject *parent)
        : QObject(parent)
    { }
    // The members go in reverse order, before QObject deletes the children.
    ~Application() override = default;
    Q_DISABLE_COPY_MOVE(Application)

    std::unique_ptr<LocaleSettings> locale;
    std::unique_ptr<AppStrings> strings;
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<MaterialTheme> theme;
    std::unique_ptr<MainApp> mainApp;
    std::unique_ptr<WindowPlacement> placement;
};

// The command line's arguments as text. An argument that is not UTF-8 is a
// file name in the local 8-bit encoding; one that is not that either cannot
// name anything the program can open and is logged (when `report`) like a
// link that cannot be read.
QStringList argumentsOf(int argc, const char *const *argv, bool report)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QByteArrayView(bytes).isValidUtf8()) {
            arguments.append(QString::fromUtf8(bytes));
            continue;
        }
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) == bytes) {
            arguments.append(name);
        } else if (report) {
            qCWarning(lcStartup).noquote()
                << u"[Rudozu] Deep link error: an argument is neither UTF-8 nor a file name in "
                   "the local encoding: "_s
                    + QString::fromLatin1(bytes.toPercentEncoding());
        }
    }
    return arguments;
}

// The links and export files of the command line, in their order.
QList<QUrl> incomingFromArguments(int argc, const char *const *argv, bool report)
{
    return LinkSource::incomingFromArguments(argumentsOf(argc, argv, report), QDir::currentPath());
}

// The same as text for the running instance: a link that does not parse
// goes as it was typed, so that the instance can say what is wrong with it.
QStringList incomingTextFromArguments(int argc, const char *const *argv)
{
    return LinkSource::incomingTextFromArguments(
        argumentsOf(argc, argv, true), QDir::currentPath());
}

// The program's icon from the library's resources, at every size drawn.
QIcon windowIcon()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128 })
        icon.addFile(u":/rudozu/windowicon/%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

// This run's claim on the session bus, from rudozu_hand_over to the end.
SingleInstance *s_instance = nullptr;

} // namespace

// One instance per session: a later start hands its links and files to the
// running one and ends.
extern "C" Q_DECL_EXPORT bool rudozu_hand_over(int argc, const char *const *argv)
{
    auto *instance = new SingleInstance(QCoreApplication::instance());
    const auto role
        = instance->start(QStringLiteral(RUDOZU_APP_ID), incomingTextFromArguments(argc, argv));
    if (role == SingleInstance::Role::HandedOver) {
        delete instance;
        return true;
    }
    s_instance = instance;
    return false;
}

extern "C" Q_DECL_EXPORT bool rudozu_main(const RudozuAppContext *context, QString *error)
{
    if (context->abiVersion != kRudozuAppAbiVersion) {
        *error = u"the engine speaks another interface version"_s;
        return false;
    }
    // Docks and notifications find the desktop entry and its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(RUDOZU_APP_ID));
    // The title bar and the task switcher show it (on X11 as _NET_WM_ICON),
    // also where no desktop entry is installed.
    QGuiApplication::setWindowIcon(windowIcon());

    QQuickStyle::setStyle(u"Material"_s);
    // Destroyed with the application object, after the window and the QML
    // engine that show it.
    auto *const app = new Application(QCoreApplication::instance());

    // The services of this platform, for the whole run.
    static PlatformServices platform;
    platform.registerAll(app);
    // Links and files given on the command line, or by a later start, reach
    // the main screen once it listens.
    // The hand-over has read them already and logged what it could not.
    for (const QUrl &link : incomingFromArguments(context->argc, context->argv, false))
        platform.appLinks->deliver(link);
    if (s_instance)
        s_instance->serve(context->window, platform.appLinks);

    app->locale = std::make_unique<LocaleSettings>();
    LocaleSettings *const locale = app->locale.get();
    locale->useDeviceLocale();
    app->strings = std::make_unique<AppStrings>(*locale, nullptr);
    AppStrings::provide(*context->engine, app->strings.get());

    // Preferences store: one object for the whole run.
    app->preferences = std::make_unique<PreferencesStore>(PreferencesStore::defaultFilePath());
    PreferencesStore *const preferences = app->preferences.get();
    // Where the window was last time, when that still fits a screen.
    app->placement = std::make_unique<WindowPlacement>(*context->window, *preferences);
    app->placement->restore();

    platform.notifications->initialize();

    app->settings = std::make_unique<AppSettings>(*preferences);
    AppSettings *const settings = app->settings.get();

    app->theme = std::make_unique<MaterialTheme>(nullptr);
    MaterialTheme *const theme = app->theme.get();
    MaterialTheme::provide(*context->engine, theme);
    theme->follow(platform.appearance);

    QQuickWindow *const window = context->window;
    if (auto *chooser = qobject_cast<PortalFileChooser *>(platform.fileChooser.data()))
        chooser->setParentWindow(window);
    const auto paintBackground = [window, theme] { window->setColor(theme->surface()); };
    paintBackground();
    QObject::connect(theme, &MaterialTheme::colorsChanged, window, paintBackground);

    app->mainApp = std::make_unique<MainApp>(platform, *preferences, *settings, *locale);
    MainApp *const root = app->mainApp.get();
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(settings, QQmlEngine::CppOwnership);
    // Qt Quick's own dialogs come in the style's variant (their Material
    // files), chosen by file selector as QQmlApplicationEngine would.
    auto *const selector = new QQmlFileSelector(context->engine, context->engine);
    selector->setExtraSelectors({ u"Material"_s });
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
    // A click on a notification brings the window forward.
    QObject::connect(root->mainController(), &MainController::raiseRequested, window,
        [window] { PasteAndDrop::bringToFront(*window); });
    // Qt Quick's own dialogs (the file dialogs where the desktop has no
    // chooser) live in the window's overlay, outside the screens: the window
    // carries the theme's colours for them.
    // Some of them are drawn in Qt Quick's own style, from the palette.
    const auto colourWindow = [window, theme, context = qmlContext(item)] {
        const MaterialScheme &scheme = theme->scheme();
        QGuiApplication::setPalette(MaterialTheme::palette(scheme));
        const std::pair<QString, QVariant> colours[] = {
            { u"Material.theme"_s, scheme.dark ? 1 : 0 }, // Material.Dark : Material.Light
            { u"Material.primary"_s, QColor::fromRgba(scheme.primary) },
            { u"Material.accent"_s, QColor::fromRgba(scheme.primary) },
            { u"Material.background"_s, QColor::fromRgba(scheme.surface) },
            { u"Material.foreground"_s, QColor::fromRgba(scheme.onSurface) },
        };
        for (const auto &[name, value] : colours) {
            if (!QQmlProperty(window, name, context).write(value))
                qCWarning(lcStartup).noquote() << "cannot set the window's" << name;
        }
    };
    colourWindow();
    QObject::connect(theme, &MaterialTheme::darkChanged, window, colourWindow);
    // Lists pasted with Ctrl+V or dropped onto the window.
    new PasteAndDrop(*window, *root->mainController(), app);
    item->setParentItem(window->contentItem());
    item->setParent(window);
    const auto fill = [window, item] { item->setSize(window->size()); };
    fill();
    QObject::connect(window, &QWindow::widthChanged, item, fill);
    QObject::connect(window, &QWindow::heightChanged, item, fill);
    // The desktop's light or dark, asked for while the screens loaded.
    if (platform.appearance)
        platform.appearance->settle();
    qCDebug(lcStartup) << "root view ready";
    return true;
}
