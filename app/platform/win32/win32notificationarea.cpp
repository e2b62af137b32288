/*
 * Keeps one icon in the notification area and turns its events into signals. The constructor makes
 * a message-only window that receives the icon's messages, and windowProc finds the object through
 * that window's user data. Two flags, m_shown and m_balloon, decide whether the icon exists;
 * syncIcon applies them after setShown, hideBalloon or the end of a balloon. The menu runs to its
 * end inside openMenu, which then emits the signal for the chosen entry.
 */
#include "win32notificationarea.h"

#include "servicecores.h"

#include <QGuiApplication>
#include <QWindow>

#include <windowsx.h>

namespace {

constexpr UINT iconMessage = WM_APP + 1;
constexpr const wchar_t *className = L"RUDOZU_NOTIFICATION_AREA";

// Starts at 1 because TrackPopupMenuEx returns 0 when nothing was chosen.
enum MenuCommand : UINT { ShowCommand = 1, ToggleCommand, QuitCommand };

} // namespace

Win32NotificationArea::Win32NotificationArea(QWindow *window, QObject *parent)
    : StatusIcon(parent)
    , m_window(window)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32NotificationArea::windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    m_messages = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
        windowClass.hInstance, nullptr);
    // Messages sent while the window was being created found no object here and went to
    // DefWindowProcW. The pointer is set before the icon can send its own.
    SetWindowLongPtrW(m_messages, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_area = std::make_unique<rudozu::win32::NotificationArea>(m_messages, iconMessage);
}

Win32NotificationArea::~Win32NotificationArea()
{
    // The area goes first, while the window it was given still exists. Clearing the user data then
    // keeps messages sent during DestroyWindow away from an object that is being destroyed.
    m_area.reset();
    if (m_messages) {
        SetWindowLongPtrW(m_messages, GWLP_USERDATA, 0);
        DestroyWindow(m_messages);
    }
}

void Win32NotificationArea::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    syncIcon();
}

void Win32NotificationArea::setToolTip(const QString &text)
{
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    // Without an icon the text is only remembered, since calling SetToolTip is also how syncIcon
    // and showBalloon add the icon.
    if (m_area->IsAdded())
        m_area->SetToolTip(m_toolTip.toStdWString());
}

void Win32NotificationArea::setRunning(bool running)
{
    // Takes effect when the menu is next opened, which is where Stop or Start is chosen.
    m_running = running;
}

bool Win32NotificationArea::showBalloon(const QString &title, const QString &body)
{
    // A balloon hangs on the icon, so the icon is added first even when setShown has not asked for
    // it.
    if (!m_area->IsAdded() && !m_area->SetToolTip(m_toolTip.toStdWString()))
        return false;
    m_balloon = m_area->ShowBalloon(title.toStdWString(), body.toStdWString());
    return m_balloon;
}

void Win32NotificationArea::hideBalloon()
{
    if (!m_balloon)
        return;
    // Cleared before syncIcon, which would otherwise keep the icon for a balloon that is gone.
    m_balloon = false;
    m_area->HideBalloon();
    syncIcon();
}

// The icon stays while the chain runs, or while a balloon shows.
void Win32NotificationArea::syncIcon()
{
    if (m_shown || m_balloon) {
        if (!m_area->IsAdded())
            m_area->SetToolTip(m_toolTip.toStdWString());
    } else {
        m_area->Remove();
    }
}

void Win32NotificationArea::openMenu(POINT at)
{
    HMENU menu = CreatePopupMenu();
    const auto add = [menu](UINT command, const QString &text) {
        AppendMenuW(menu, MF_STRING, command, reinterpret_cast<const wchar_t *>(text.utf16()));
    };
    add(ShowCommand, tr("Show", "tray.show"));
    add(ToggleCommand, m_running ? tr("Stop", "tray.stop") : tr("Start", "tray.start"));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(QuitCommand, tr("Quit", "tray.quit"));
    // The menu belongs to the program's window, which must be in front for
    // a click elsewhere to close it.
    const HWND owner = m_window ? GetAncestor(reinterpret_cast<HWND>(m_window->winId()), GA_ROOT)
                                : m_messages;
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call wait and return the chosen command instead of sending
    // WM_COMMAND to the owner.
    const UINT chosen = UINT(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr));
    // The empty message goes with SetForegroundWindow above: without it, the next menu may vanish
    // as soon as it opens.
    PostMessageW(owner, WM_NULL, 0, 0);
    // Destroyed before the signals go out, so the menu is gone whatever their receivers do.
    DestroyMenu(menu);
    switch (chosen) {
    case ShowCommand:
        Q_EMIT showRequested();
        break;
    case ToggleCommand:
        Q_EMIT toggleRequested();
        break;
    case QuitCommand:
        Q_EMIT quitRequested();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK Win32NotificationArea::windowProc(
    HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto *self = reinterpret_cast<Win32NotificationArea *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || message != iconMessage)
        return DefWindowProcW(window, message, wparam, lparam);
    // NOTIFYICON_VERSION_4: the event in the low word, the place in wparam.
    const POINT at { GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam) };
    switch (LOWORD(lparam)) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
    case NIN_BALLOONUSERCLICK:
        Q_EMIT self->showRequested();
        break;
    case WM_CONTEXTMENU:
        self->openMenu(at);
        break;
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT:
        // The balloon ended by itself or was dismissed; the icon goes too unless m_shown still
        // holds it.
        self->m_balloon = false;
        self->syncIcon();
        break;
    default:
        break;
    }
    return 0;
}
