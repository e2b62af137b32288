#pragma once

// A top-level window that scales its position and size to the DPI of its
// monitor, keeps a minimum size, follows the user's light or dark title bar
// and holds one child that fills its client area.

#include <windows.h>

#include <string>

namespace rudozu::win32 {

inline constexpr const wchar_t *hostWindowClassName = L"HOST_WIN32_WINDOW";
inline constexpr int minimumLogicalSize = 360;

struct Point
{
    int x = 0;
    int y = 0;
};

struct Size
{
    int width = 0;
    int height = 0;
};

class Win32Window
{
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Origin and size in logical units of 96 dpi. The window starts hidden.
    bool OpenWindow(const std::wstring &title, Point origin, Size size);
    // Returns whether the window was visible before.
    bool ShowNormal();
    void SetQuitWhenClosed(bool quit) { quitWhenClosed = quit; }
    void AttachContent(HWND child);
    [[nodiscard]] RECT ClientRect() const;
    void Teardown();

    [[nodiscard]] HWND WindowHandle() const { return windowHandle; }
    [[nodiscard]] HWND ContentHandle() const { return contentHandle; }

    static LRESULT CALLBACK StaticWindowProc(
        HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // Whether the window class is registered in this process right now.
    [[nodiscard]] static bool ClassRegistered();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool AfterCreate() { return true; }
    virtual void BeforeDestroy() { }

private:
    bool quitWhenClosed = false;
    HWND windowHandle = nullptr;
    HWND contentHandle = nullptr;
    // The DPI the window was last laid out for: its monitor's at opening,
    // then what WM_DPICHANGED announces. The minimum size follows it.
    UINT windowDpi = 96;
};

// Sets the dark title bar from the user's app theme; leaves it alone when the
// setting cannot be read.
void ApplySystemDarkMode(HWND window);

} // namespace rudozu::win32
