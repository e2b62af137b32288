#pragma once

// The Windows services without Qt: what each one asks of the system. The Qt
// adapters beside them (win32services.h) put them behind the application's
// service interfaces. System calls go through replaceable function pointers
// so that tests can record them.

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>

namespace rudozu::win32 {

// Wake lock: keeps the display on while a row runs.
using SetExecutionStateFunction = EXECUTION_STATE(WINAPI *)(EXECUTION_STATE);
class DisplayWakeLock
{
public:
    explicit DisplayWakeLock(SetExecutionStateFunction function = SetThreadExecutionState)
        : setState(function)
    { }
    void SetEnabled(bool enabled);

private:
    SetExecutionStateFunction setState;
};

// Notifications: one balloon of the tray area at a time, for `window`.
using NotifyIconFunction = BOOL(WINAPI *)(DWORD, PNOTIFYICONDATAW);
class TrayNotifier
{
public:
    explicit TrayNotifier(HWND window, NotifyIconFunction function = Shell_NotifyIconW)
        : owner(window)
        , notify(function)
    { }
    ~TrayNotifier() { CancelAll(); }
    TrayNotifier(const TrayNotifier &) = delete;
    TrayNotifier &operator=(const TrayNotifier &) = delete;

    // Shows {title, body}; title and body are cut to what the shell holds.
    bool Show(const std::wstring &title, const std::wstring &body);
    // Removes the icon and with it whatever it shows.
    void CancelAll();

private:
    NOTIFYICONDATAW Data() const;
    HWND owner;
    NotifyIconFunction notify;
    bool added = false;
};

// Version: the ProductVersion text of the running executable, and its form
// for people ("1.1.0+14" -> "1.1.0 (14)", "2.0.0" -> "2.0.0 ()").
[[nodiscard]] std::optional<std::wstring> ExecutableProductVersion(const wchar_t *path = nullptr);
[[nodiscard]] std::wstring DisplayVersion(std::wstring_view productVersion);

// URL launching: https only, through the shell's "open".
using ShellExecuteFunction = HINSTANCE(WINAPI *)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
[[nodiscard]] bool IsLaunchableUrl(std::wstring_view url);
bool LaunchUrl(const std::wstring &url, ShellExecuteFunction function = ShellExecuteW);

// Appearance: whether a window message says the app theme may have changed.
[[nodiscard]] bool IsThemeChangeMessage(UINT message, LPARAM lparam);

} // namespace rudozu::win32
