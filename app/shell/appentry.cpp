// The application library's entry points, called by the engine once it has
// loaded the library: the hand-over to a running instance, and the start,
// which makes the application root (MainApp) and puts the root view into the
// engine's window.

#include "appentry.h"

#include "appearance.h"
#include "linksource.h"
#include "mainapp.h"
#include "materialtheme.h"
#include "preferencesstore.h"
#include "singleinstance.h"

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

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStartup, "rudozu.startup", QtInfoMsg)

namespace {

// The command line's arguments as text. An argument that is not UTF-8 is a
// file name in the local 8-bit encoding; one that is not that either cannot
// name anything the program can open and is logged (when `report`) like a
// link that cannot be read. When a file of that name exists, it goes on as a
// file: URL of its bytes, which the program that imports it cannot open and
// says so in its window.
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
            continue;
        }
        if (report) {
            qCWarning(lcStartup).noquote()
                << u"[Rudozu] Deep link error: an argument is neither UTF-8 nor a file name in "
                   "the local encoding: "_s
                    + QString::fromLatin1(bytes.toPercentEncoding());
        }
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(bytes.toStdString()), error)) {
            const QByteArray path = bytes.startsWith('/')
                ? bytes
                : QFile::encodeName(QDir::currentPath()) + '/' + bytes;
            arguments.append(u"file://"_s + QString::fromLatin1(path.toPercentEncoding("/")));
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

} // namespace

// One instance per session: a later start hands its links and files to the
// running one and ends, as does a start that finds the lists locked where
// there is no session bus. Otherwise `*handOver` is this run's claim on the
// session bus and its lock (a SingleInstance, owned by the application object
// until the entry point takes it over).
extern "C" Q_DECL_EXPORT bool rudozu_hand_over(int argc, const char *const *argv, void **handOver)
{
    auto *instance = new SingleInstance(QCoreApplication::instance());
    const auto role = instance->start(QStringLiteral(RUDOZU_APP_ID),
        incomingTextFromArguments(argc, argv), PreferencesStore::defaultFilePath());
    if (role == SingleInstance::Role::HandedOver || role == SingleInstance::Role::Refused) {
        delete instance;
        return true;
    }
    *handOver = instance;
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
    // Everything of this run. Destroyed with the application object, after
    // the window and the QML engine that show it.
    auto *const root = new MainApp(*context->engine, *context->window,
        static_cast<SingleInstance *>(context->handOver),
        incomingFromArguments(context->argc, context->argv, false), context->framedByHost,
        QCoreApplication::instance());
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    QQuickWindow *const window = context->window;
    MaterialTheme *const theme = &root->theme();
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
    item->setParentItem(window->contentItem());
    item->setParent(window);
    const auto fill = [window, item] { item->setSize(window->size()); };
    fill();
    QObject::connect(window, &QWindow::widthChanged, item, fill);
    QObject::connect(window, &QWindow::heightChanged, item, fill);
    // The desktop's light or dark, asked for while the screens loaded.
    if (Appearance *appearance = root->platform().appearance)
        appearance->settle();
    qCDebug(lcStartup) << "root view ready";
    return true;
}
