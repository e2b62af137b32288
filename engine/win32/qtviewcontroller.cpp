// The Win32 host's engine (host/win32/engineview.h) over Qt Quick: the
// application object, the application library and its window, a Qt Quick
// window embedded as the child of the host's top-level window.
//
// The host's own message loop drives Qt: Qt's windows and its event
// dispatcher live on window messages, which any loop delivers. What Qt's own
// loop would do besides is done here: the native event filters see the
// host window's messages too (theme changes, resumes), the window manager's
// close asks the Qt Quick window first (a screen may keep it open with a
// question), and a close that the screens make themselves (Ctrl+Q) closes
// the host window.

#include "applibrary.h"
#include "engineview.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <shellscalingapi.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>


namespace rudozu::win32 {

// One per native plug-in of an engine: whether its registration ran.
class PluginRegistrar
{
public:
    bool registered = false;
};

namespace {

// Wine answers as Windows does, but draws nothing with Direct3D 11 (Qt's
// shaders carry HLSL that its compiler cannot read), keeps what OpenGL draws
// into a child window off the screen (in the X window it renders to, which
// it never puts into the parent's), and hangs at the exit of a process whose
// Qt Quick window rendered on a thread of its own.
bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Qt's default on Windows (Direct3D 11, with its threaded render loop);
// under Wine the software scene graph, which draws into the window through
// GDI, and the basic render loop. The views draw the same with either (they
// use no shader effect). RUDOZU_RENDERER ("software", "opengl" or "d3d11")
// decides instead. Wine hands the program no QT_* variable, so nothing here
// depends on one.
void chooseRenderer()
{
    const QByteArray forced = qgetenv("RUDOZU_RENDERER").toLower();
    const bool wine = runsUnderWine();
    QSGRendererInterface::GraphicsApi api = QSGRendererInterface::Unknown;
    if (forced == "software")
        api = QSGRendererInterface::Software;
    else if (forced == "opengl")
        api = QSGRendererInterface::OpenGL;
    else if (forced == "d3d11")
        api = QSGRendererInterface::Direct3D11;
    else if (wine)
        api = QSGRendererInterface::Software;
    if (!forced.isEmpty() && api == QSGRendererInterface::Unknown)
        qCWarning(lcEngine) << "RUDOZU_RENDERER is" << forced
                            << "- neither \"software\", \"opengl\" nor \"d3d11\"";
    if (api != QSGRendererInterface::Unknown)
        QQuickWindow::setGraphicsApi(api);
    if (wine) {
        qputenv("QSG_RENDER_LOOP", "basic");
        // Where Wine runs, its terminal is the program's console.
        qputenv("QT_FORCE_STDERR_LOGGING", "1");
    }
    qCDebug(lcEngine) << "renderer:" << api << (wine ? "(under Wine)" : "");
}

// The interface's font by name: Windows' own, then the Japanese ones of
// Windows, then the ones a Linux machine offers under Wine. Left to itself,
// Qt takes "MS Shell Dlg", which Wine gives a serif face, and for Japanese
// the first CJK family it finds, with Chinese glyph shapes.
QFont interfaceFont()
{
    QFont font(QGuiApplication::font());
    font.setFamilies({ QStringLiteral("Segoe UI"), QStringLiteral("Yu Gothic UI"),
        QStringLiteral("Meiryo UI"), QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans") });
    return font;
}

// "monospace", which the views name as Linux's fontconfig knows it, is no
// family on Windows: Windows' own fixed-width faces, then Linux's under Wine.
void substituteMonospace()
{
    QFont::insertSubstitutions(QStringLiteral("monospace"),
        { QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas"),
            QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
            QStringLiteral("Noto Sans Mono") });
}

// The fonts that come with the program (the icon font): data/fonts.
void addBundledFonts(const QString &dataPath)
{
    const QDir fonts(QDir(dataPath).filePath(QStringLiteral("fonts")));
    for (const QString &name : fonts.entryList({ QStringLiteral("*.ttf") }, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0)
            qCWarning(lcEngine).noquote() << "cannot load the font" << fonts.filePath(name);
    }
}

// The title Windows shows for a window titled `title`: as Qt gives its own
// windows, with the application's display name after it.
QString windowTitle(const QString &title)
{
    const QString name = QGuiApplication::applicationDisplayName();
    if (title.isEmpty())
        return name;
    if (name.isEmpty() || title.endsWith(name))
        return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

class QtViewController final : public ViewController
{
public:
    QtViewController(const EngineStartConfig &config, HWND parent)
        : m_parent(parent)
        , m_dataPath(QFileInfo(QString::fromStdWString(config.aotLibraryPath)).absolutePath())
        , m_library(config.entrypointArguments)
    {
        m_clock.start();
    }

    ~QtViewController() override
    {
        m_bridge.reset();
        // The window's scene and the QML engine hold objects and code of the
        // application library: they go first, then what they left to be
        // deleted later, then the application object with the application's
        // root, which writes the last change.
        m_window.reset();
        m_qml.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
    }

    Q_DISABLE_COPY_MOVE(QtViewController)

    // Loads the application and puts its root into a window inside the
    // host's; false with the reason on standard error.
    bool start(int width, int height)
    {
        // Before the application object: a start that cannot find its
        // library says so in one line and leaves nothing else behind.
        std::string error;
        if (!m_library.load(m_dataPath.toStdString(), error)) {
            std::fprintf(stderr, "rudozu: %s\n", error.c_str());
            return false;
        }

        // Wine hands the program no QT_* variable: the same rules under a
        // name of the program's own.
        if (const QByteArray rules = qgetenv("RUDOZU_LOGGING_RULES"); !rules.isEmpty())
            QLoggingCategory::setFilterRules(QString::fromUtf8(rules).replace(u';', u'\n'));
        chooseRenderer();
        m_application = std::make_unique<QGuiApplication>(s_argc, s_argv);
        QCoreApplication::setApplicationName(QStringLiteral("rudozu"));
        QCoreApplication::setOrganizationName(QString());
        QGuiApplication::setFont(interfaceFont());
        substituteMonospace();
        // The host decides when the program ends: its window's end.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        addBundledFonts(m_dataPath);
        // The host's mutex has kept out a second copy already.
        (void)m_library.handOver();

        m_qml = std::make_unique<QQmlEngine>();
        m_window = std::make_unique<QQuickWindow>();
        // A child of the host's window from its creation on, which Qt still
        // treats as a window of its own: closing it asks its screens first.
        m_window->setProperty("_q_embedded_native_parent_handle", QVariant::fromValue(WId(m_parent)));
        m_window->setFlags(Qt::FramelessWindowHint);
        m_window->create();
        SetWindowPos(reinterpret_cast<HWND>(m_window->winId()), nullptr, 0, 0, width, height,
            SWP_NOZORDER | SWP_NOACTIVATE);

        // Everything the window tells the host goes through m_bridge, which
        // goes first when the engine stops: the window's last changes (its
        // title given back by the screens it held) reach nobody.
        m_bridge = std::make_unique<QObject>();
        const auto showTitle = [parent = m_parent, window = m_window.get()] {
            SetWindowTextW(parent, reinterpret_cast<const wchar_t *>(
                                       windowTitle(window->title()).utf16()));
        };
        QObject::connect(m_window.get(), &QWindow::windowTitleChanged, m_bridge.get(), showTitle);
        QObject::connect(m_application.get(), &QGuiApplication::applicationDisplayNameChanged,
            m_bridge.get(), showTitle);
        // A close that the screens accepted (Ctrl+Q, "Close anyway") ends
        // the window's surface; the host's window goes with it.
        QObject::connect(m_window.get(), &QWindow::visibleChanged, m_bridge.get(), [this](bool visible) {
            if (!visible && !m_closingHost) {
                m_closingHost = true;
                PostMessageW(m_parent, WM_CLOSE, 0, 0);
            }
        });
        QObject::connect(m_qml.get(), &QQmlEngine::quit, m_bridge.get(),
            [this] { PostMessageW(m_parent, WM_CLOSE, 0, 0); }, Qt::QueuedConnection);

        if (!m_library.start(*m_qml, *m_window, true, error)) {
            std::fprintf(stderr, "rudozu: %s\n", error.c_str());
            return false;
        }
        reportFrames(*m_window, m_clock);
        m_window->show();
        m_started = true;
        return true;
    }

    [[nodiscard]] bool HasEngine() const override { return m_started; }

    [[nodiscard]] HWND ViewWindow() const override
    {
        return m_window ? reinterpret_cast<HWND>(m_window->winId()) : nullptr;
    }

    [[nodiscard]] std::optional<LRESULT> HandleTopLevelWindowProc(
        HWND window, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // What Qt's own loop would show its native event filters.
        MSG msg { window, message, wparam, lparam, DWORD(GetMessageTime()), {} };
        qintptr result = 0;
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
            if (dispatcher->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &msg, &result))
                return LRESULT(result);
        }
        switch (message) {
        case WM_CLOSE:
            // The screens may answer with a question and keep the window.
            if (m_window && !m_closingHost) {
                m_closingHost = true;
                const bool closed = m_window->close();
                m_closingHost = closed;
                if (!closed)
                    return 0;
            }
            return std::nullopt;
        case WM_ENDSESSION:
            // The session ends without asking again: the last change is
            // written while the window goes.
            if (wparam) {
                m_closingHost = true;
                DestroyWindow(window);
            }
            return 0;
        default:
            return std::nullopt;
        }
    }

    void SetNextFrameCallback(std::function<void()> callback) override
    {
        if (!m_window)
            return;
        // Frames may be swapped on the render thread; the callback runs on
        // this one.
        QObject::connect(
            m_window.get(), &QQuickWindow::frameSwapped, m_bridge.get(),
            [callback = std::move(callback)] { callback(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }

    void ForceRedraw() override
    {
        if (m_window)
            m_window->update();
    }

    void ReloadSystemFonts() override
    {
        // The texts are laid out again with the fonts the system has now.
        QCoreApplication::postEvent(m_application.get(), new QEvent(QEvent::ApplicationFontChange));
    }

    [[nodiscard]] PluginRegistrar *RegistrarForPlugin(const char *name) override
    {
        return &m_registrars[name];
    }

private:
    // Qt reads the real command line itself on Windows.
    static inline int s_argc = 1;
    static inline char s_programName[] = "rudozu";
    static inline char *s_argv[] = { s_programName, nullptr };

    HWND m_parent;
    QElapsedTimer m_clock;
    QString m_dataPath;
    AppLibrary m_library;
    std::unique_ptr<QGuiApplication> m_application;
    std::unique_ptr<QQmlEngine> m_qml;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_bridge;
    std::map<std::string, PluginRegistrar> m_registrars;
    bool m_started = false;
    bool m_closingHost = false;
};

} // namespace

std::unique_ptr<ViewController> CreateViewController(
    const EngineStartConfig &config, HWND parent, int width, int height)
{
    auto controller = std::make_unique<QtViewController>(config, parent);
    if (!controller->start(width, height))
        return nullptr;
    return controller;
}

UINT EngineDpiForMonitor(HMONITOR monitor)
{
    UINT x = 96;
    UINT y = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)))
        return 96;
    return x;
}

// Qt writes to the C runtime's streams, which the host has pointed at the
// console already.
void EngineResyncOutputStreams() { }

void RegisterAppLinksPlugin(PluginRegistrar *registrar)
{
    registrar->registered = true;
}

void RegisterAudioPlaybackPlugin(PluginRegistrar *registrar)
{
    registrar->registered = true;
}

void RegisterUrlLauncherPlugin(PluginRegistrar *registrar)
{
    registrar->registered = true;
}

} // namespace rudozu::win32
