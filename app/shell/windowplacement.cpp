#include "windowplacement.h"

#include "preferencesstore.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWindow>

Q_LOGGING_CATEGORY(lcPlacement, "rudozu.window", QtInfoMsg)

WindowPlacement::WindowPlacement(QWindow &window, PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_window(&window)
    , m_preferences(preferences)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowPlacement::takeNormalGeometry);
    for (const auto changed :
        { &QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged })
        connect(&window, changed, this, &WindowPlacement::noteChange);
    connect(&window, &QWindow::windowStateChanged, this, &WindowPlacement::noteChange);
    connect(&window, &QWindow::visibleChanged, this, &WindowPlacement::noteChange);
    // The frame is still there while the window is asked to close; once it
    // has closed, only the noted geometry is left.
    window.installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!save())
            qCWarning(lcPlacement) << "the window's place and size did not reach the disk";
    });
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !save())
        qCWarning(lcPlacement) << "the window's place and size did not reach the disk";
    return false;
}

bool WindowPlacement::restore()
{
    const std::optional<QString> stored = m_preferences.getString(WindowGeometry::key);
    if (!stored || !m_window)
        return false;
    m_written = *stored;
    const std::optional<WindowGeometry> geometry
        = WindowGeometry::fromString(*stored, m_window->minimumSize());
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    if (!geometry || !geometry->fitsOneOf(screens)) {
        qCInfo(lcPlacement) << "the stored window geometry" << *stored
                            << "does not fit the screens; the first placement stands";
        return false;
    }
    m_window->resize(geometry->size);
    m_window->setFramePosition(geometry->framePosition);
    if (geometry->maximized) {
        // Asked for before the window is shown, the state does not reach
        // every window manager (Openbox maps the window in its normal
        // state): it is asked for once the window is there, over the
        // normal geometry that it goes back to.
        connect(
            m_window, &QWindow::visibleChanged, this,
            [this](bool visible) {
                if (visible && m_window)
                    m_window->showMaximized();
            },
            Qt::SingleShotConnection);
    }
    m_normal = geometry;
    m_normal->maximized = false;
    return true;
}

void WindowPlacement::noteChange()
{
    // The first place is known at once: a window maximised right after it
    // appeared still has one to go back to.
    if (!m_normal)
        takeNormalGeometry();
    m_settle.start();
}

void WindowPlacement::takeNormalGeometry()
{
    // A hidden window and one without its frame (closed) tell no place.
    if (!m_window || !m_window->isVisible() || !m_window->handle()
        || m_window->windowStates() != Qt::WindowNoState)
        return;
    m_normal = WindowGeometry { m_window->framePosition(), m_window->size(), false };
}

bool WindowPlacement::save()
{
    if (!m_window)
        return true;
    if (m_window->windowStates() == Qt::WindowNoState)
        takeNormalGeometry();
    if (!m_normal)
        return true;
    WindowGeometry geometry = *m_normal;
    // A minimised window keeps the state it had before.
    geometry.maximized = m_window->windowStates().testFlag(Qt::WindowMaximized)
        || m_window->windowStates().testFlag(Qt::WindowFullScreen);
    const QString text = geometry.toString();
    if (text == m_written)
        return true;
    if (!m_preferences.setString(WindowGeometry::key, text))
        return false;
    m_written = text;
    return true;
}
