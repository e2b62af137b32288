/*
 * Creates the native window, answers its messages and takes it down again. OpenWindow() hands the
 * object to the system, WM_NCCREATE stores it in the window's user data, and later messages go
 * from StaticWindowProc() to the virtual HandleMessage(). Teardown() serves the destructor, a
 * second opening and WM_DESTROY alike. A process-wide count of window objects decides when the
 * window class is unregistered.
 */
#include "win32window.h"

#include "dwmattributes.h"
#include "engineview.h"
#include "themesetting.h"

#include <dwmapi.h>

namespace rudozu::win32 {

namespace {

// Counts Win32Window objects, not native windows, so an object that was never opened keeps the
// class registered too.
int liveWindowCount = 0;

// Registers the window class on first use and unregisters it when the last
// window object has gone.
class HostWindowClass
{
public:
    static HostWindowClass &Get()
    {
        static HostWindowClass instance;
        return instance;
    }

    void EnsureRegistered()
    {
        // A failed registration leaves the flag false, so the next opening tries again.
        if (registered)
            return;
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = Win32Window::StaticWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(101));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = hostWindowClassName;
        registered = RegisterClassExW(&windowClass) != 0;
    }

    void Unregister()
    {
        if (!registered)
            return;
        // Fails while a window of the class still exists; it stays recorded then.
        if (UnregisterClassW(hostWindowClassName, GetModuleHandleW(nullptr)))
            registered = false;
    }

    [[nodiscard]] bool Registered() const { return registered; }

private:
    bool registered = false;
};

// Looked up at run time because not all Windows versions export the function; without it the title
// bar simply stays unscaled. It has to be called while WM_NCCREATE is handled.
void EnableNonClientScaling(HWND window)
{
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableFunction = BOOL(WINAPI *)(HWND);
    if (auto enable = reinterpret_cast<EnableFunction>(
            reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
        enable(window);
    FreeLibrary(user32);
}

UINT DpiNearest(POINT point)
{
    return EngineDpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

// Cuts the fraction: at 144 dpi 360 becomes 540, at 120 dpi 10 becomes 12 rather than 12.5.
int Scale(int logical, UINT dpi)
{
    return static_cast<int>(logical * (dpi / 96.0));
}

} // namespace

// Returns a reference, so assigning to the result replaces the call for the whole process.
SetWindowAttributeFunction &SetWindowAttributeHook()
{
    static SetWindowAttributeFunction function = DwmSetWindowAttribute;
    return function;
}

void ApplySystemDarkMode(HWND window)
{
    if (const auto dark = AppsUseDarkTheme())
        SetWindowBoolAttribute(window, dwmUseImmersiveDarkMode, *dark);
}

Win32Window::Win32Window()
{
    ++liveWindowCount;
}

Win32Window::~Win32Window()
{
    // Counted down before Teardown(), which unregisters the class only when it sees zero.
    --liveWindowCount;
    Teardown();
}

bool Win32Window::ClassRegistered()
{
    return HostWindowClass::Get().Registered();
}

bool Win32Window::OpenWindow(const std::wstring &title, Point origin, Size size)
{
    // Lets the same object be opened again: an earlier window goes first.
    Teardown();
    HostWindowClass::Get().EnsureRegistered();

    windowDpi = DpiNearest(POINT { origin.x, origin.y });
    // Passing this object as the creation parameter lets WM_NCCREATE set windowHandle before the
    // call returns.
    HWND window = CreateWindowExW(0, hostWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
        Scale(origin.x, windowDpi), Scale(origin.y, windowDpi), Scale(size.width, windowDpi),
        Scale(size.height, windowDpi), nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplySystemDarkMode(window);
    // When AfterCreate() refuses, the native window remains until the next Teardown(), at the
    // latest the destructor's.
    return AfterCreate();
}

bool Win32Window::ShowNormal()
{
    return ShowWindow(windowHandle, SW_SHOWNORMAL) != 0;
}

void Win32Window::AttachContent(HWND child)
{
    // Remembered so that later WM_SIZE and WM_ACTIVATE messages can resize and focus the child.
    contentHandle = child;
    SetParent(child, windowHandle);
    const RECT client = ClientRect();
    MoveWindow(child, client.left, client.top, client.right - client.left,
        client.bottom - client.top, TRUE);
    SetFocus(contentHandle);
}

RECT Win32Window::ClientRect() const
{
    RECT client {};
    GetClientRect(windowHandle, &client);
    return client;
}

void Win32Window::Teardown()
{
    // Runs even when no window is open, and possibly several times, so an override must cope with
    // having nothing left to release.
    BeforeDestroy();
    if (windowHandle) {
        HWND window = windowHandle;
        // Cleared before DestroyWindow() so that a nested call cannot destroy the window twice. As
        // the user data is cleared too, WM_DESTROY does not reach HandleMessage() on this path and
        // no quit message is posted.
        windowHandle = nullptr;
        // This object is already tearing down: the window's last messages go
        // to the default procedure.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    contentHandle = nullptr;
    if (liveWindowCount == 0)
        HostWindowClass::Get().Unregister();
}

LRESULT CALLBACK Win32Window::StaticWindowProc(
    HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Messages sent before this one find no object in the user data and take the default path
    // below.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableNonClientScaling(window);
        self->windowHandle = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Messages after this one fall to the default procedure.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // The system is already destroying the window. With the handle cleared, Teardown() skips
        // DestroyWindow() but still calls BeforeDestroy() and forgets the content.
        windowHandle = nullptr;
        Teardown();
        if (quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // Stored before the resize, so that a minimum size asked for meanwhile uses the new DPI.
        // The suggested rectangle is already in the new scale.
        windowDpi = HIWORD(wparam);
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
            suggested->right - suggested->left, suggested->bottom - suggested->top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (contentHandle) {
            const RECT client = ClientRect();
            MoveWindow(contentHandle, client.left, client.top, client.right - client.left,
                client.bottom - client.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (contentHandle)
            SetFocus(contentHandle);
        return 0;
    case WM_GETMINMAXINFO: {
        auto *info = reinterpret_cast<MINMAXINFO *>(lparam);
        const int minimum = Scale(minimumLogicalSize, windowDpi);
        info->ptMinTrackSize = POINT { minimum, minimum };
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemDarkMode(window);
        return 0;
    case WM_SETTINGCHANGE:
        // The parameter may be null, and other settings arrive with other names. Unlike the cases
        // above, this one goes on to the default procedure.
        if (lparam
            && lstrcmpW(reinterpret_cast<const wchar_t *>(lparam), L"ImmersiveColorSet") == 0)
            ApplySystemDarkMode(window);
        break;
    default:
        break;
    }
    return DefWindowProcW(windowHandle ? windowHandle : window, message, wparam, lparam);
}

} // namespace rudozu::win32
