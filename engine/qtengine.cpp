#include "engine.h"

#include "applibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSocketNotifier>

#include <algorithm>
#include <optional>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>


namespace rudozu {
namespace {

// The first place and size of the window in logical pixels: the asked ones,
// made smaller (down to the minimum) and moved where the screen's available
// area, less room for the window frame, is smaller; at 150 % or 200 % a
// 1280 x 720 window does not fit a laptop's screen.
QRect fittedGeometry(const WindowSpec &wanted, const QScreen *screen)
{
    const QRect asked(wanted.x, wanted.y, wanted.width, wanted.height);
    if (!screen)
        return asked;
    constexpr int sideRoom = 16;
    constexpr int frameRoom = 64; // title bar and borders, top and bottom
    const QRect available = screen->availableGeometry();
    const int width
        = std::max(wanted.minimumWidth, std::min(wanted.width, available.width() - 2 * sideRoom));
    const int height
        = std::max(wanted.minimumHeight, std::min(wanted.height, available.height() - frameRoom));
    const int x = available.x() + std::clamp(wanted.x, 0, std::max(0, available.width() - width));
    const int y = available.y()
        + std::clamp(wanted.y, 0, std::max(0, available.height() - height - frameRoom / 2));
    return QRect(x, y, width, height);
}

// Whether an OpenGL driver that draws on a GPU is at hand. Without a render
// node (a container, a virtual display) Mesa can only rasterize in software,
// and that is known without loading it; otherwise a throw-away context tells
// its renderer's name.
bool hasHardwareOpenGL()
{
#if defined(Q_OS_LINUX)
    if (QDir(QStringLiteral("/dev/dri"))
            .entryList({ QStringLiteral("renderD*"), QStringLiteral("card*") }, QDir::System)
            .isEmpty()) {
        qCDebug(lcEngine) << "no GPU device: software rendering";
        return false;
    }
#endif
    if (qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0)
        return false;
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        qCInfo(lcEngine) << "no OpenGL: software rendering";
        return false;
    }
    const auto *name
        = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = name ? QByteArray(name).toLower() : QByteArray();
    context.doneCurrent();
    qCDebug(lcEngine) << "OpenGL renderer:" << renderer;
    for (const char *software : { "llvmpipe", "softpipe", "swrast", "software rasterizer" }) {
        if (renderer.contains(software))
            return false;
    }
    return !renderer.isEmpty();
}

// Picks Qt Quick's scene graph before the window exists: OpenGL on a GPU, the
// software renderer otherwise. A software OpenGL rasterizer redraws the whole
// window for every change and keeps threads busy with it, where the software
// scene graph repaints only the rectangle that changed. RUDOZU_RENDERER
// ("software" or "opengl") decides instead; Qt's own QT_QUICK_BACKEND, when
// set, is left to Qt. The render loop stays Qt's choice for each: basic for
// the software scene graph; for OpenGL on llvmpipe the threaded and the
// basic loop cost the same while counting (about 30 context switches a
// second, measured), so the default stands.
void chooseRenderer()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return;
    const QByteArray forced = qgetenv("RUDOZU_RENDERER").toLower();
    bool software = false;
    if (forced == "software") {
        software = true;
    } else if (forced == "opengl") {
        software = false;
    } else {
        if (!forced.isEmpty())
            qCWarning(lcEngine) << "RUDOZU_RENDERER is" << forced
                                << "- neither \"software\" nor \"opengl\"; choosing by the machine";
        software = !hasHardwareOpenGL();
    }
    if (software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
    qCDebug(lcEngine) << "renderer:" << (software ? "software" : "opengl");
}

// SIGTERM, SIGINT and SIGHUP (the terminal that started the program went
// away) end the program at once, without the window's questions: the handler
// only writes a byte to a socket, and the event loop, reading it, quits, so
// that the last change is written and everything is torn down in order.
class QuitOnSignals
{
public:
    QuitOnSignals()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_pair) != 0)
            return;
        m_notifier.emplace(s_pair[1], QSocketNotifier::Read);
        QObject::connect(&*m_notifier, &QSocketNotifier::activated, [this] {
            char signal = 0;
            if (::read(s_pair[1], &signal, 1) == 1) {
                qCDebug(lcEngine) << "quitting on signal" << int(signal);
                // Not quit(): that asks the windows to close, and a window
                // may answer with a question, which a signal does not wait
                // for. aboutToQuit still comes.
                QCoreApplication::exit(0);
            }
        });
        struct sigaction action = {};
        action.sa_handler = &QuitOnSignals::handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGHUP, &action, nullptr);
    }
    Q_DISABLE_COPY_MOVE(QuitOnSignals)

    ~QuitOnSignals()
    {
        if (!m_notifier)
            return;
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        m_notifier.reset();
        ::close(s_pair[0]);
        ::close(s_pair[1]);
    }

private:
    static void handle(int signal)
    {
        const char byte = char(signal);
        [[maybe_unused]] const auto written = ::write(s_pair[0], &byte, 1);
    }

    static inline int s_pair[2] = { -1, -1 };
    std::optional<QSocketNotifier> m_notifier;
};

class QtEngine final : public Engine
{
public:
    QtEngine(int &argc, char **argv)
        : m_app(argc, argv)
    {
        m_clock.start();
        QCoreApplication::setApplicationName(QStringLiteral("rudozu"));
        QCoreApplication::setOrganizationName(QString());
    }

    ~QtEngine() override
    {
        // The window's scene and the QML engine hold objects and code of the
        // application library: release them before the library goes away.
        m_window.reset();
        m_qml.reset();
    }

    bool start(
        const EngineStartConfig &config, const WindowSpec &wanted, std::string &error) override
    {
        m_library.emplace(config.arguments);
        if (!m_library->load(config.dataPath, error))
            return false;
        // Before anything costly: a start whose arguments go to the running
        // instance ends here.
        if (m_library->handOver()) {
            m_handedOver = true;
            return true;
        }

        chooseRenderer();
        m_qml = std::make_unique<QQmlEngine>();
        m_window = std::make_unique<QQuickWindow>();
        m_window->setTitle(QString::fromStdString(wanted.title));
        // The asked place is the frame's: the window manager puts the title
        // bar there, not above it (with the client area's place, Openbox puts
        // a frame asked for at 10,10 at y = -10).
        const QRect geometry = fittedGeometry(wanted, m_window->screen());
        m_window->resize(geometry.size());
        m_window->setFramePosition(geometry.topLeft());
        m_window->setMinimumSize(QSize(wanted.minimumWidth, wanted.minimumHeight));
        QObject::connect(
            m_qml.get(), &QQmlEngine::quit, &m_app, &QCoreApplication::quit, Qt::QueuedConnection);

        if (!m_library->start(*m_qml, *m_window, false, error))
            return false;

        reportFrames(*m_window, m_clock);
        m_window->show();
        return true;
    }

    // A start whose arguments went to the running instance ends at once.
    int run() override { return m_handedOver ? 0 : QGuiApplication::exec(); }

private:
    QElapsedTimer m_clock;
    bool m_handedOver = false;
    QGuiApplication m_app;
    QuitOnSignals m_quitOnSignals;
    std::optional<AppLibrary> m_library;
    std::unique_ptr<QQmlEngine> m_qml;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace

namespace {

// What Qt says while the application object is made, held back: without a
// display Qt gives up with a fatal message and abort(), after warnings of its
// own. The program says instead, in one line, what is missing and ends with 1.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.push_back({ type, context.file, context.line, context.function,
            context.category, text });
        return;
    }
    QString reason = text.section(u'.', 0, 0);
    for (const HeldMessage &held : heldMessages) {
        if (held.text.contains(QStringLiteral("display"))) {
            reason = held.text.trimmed();
            break;
        }
    }
    std::fprintf(stderr, "rudozu: cannot open a window: %s\n", qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<Engine> createEngine(int &argc, char **argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    auto engine = std::make_unique<QtEngine>(argc, argv);
    qInstallMessageHandler(previous);
    // The application object is there: what Qt said meanwhile is said now.
    for (const HeldMessage &held : heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line,
            held.function.constData(), held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
    return engine;
}

} // namespace rudozu
