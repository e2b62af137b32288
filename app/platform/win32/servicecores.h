#pragma once

// The Windows services without Qt: what each one asks of the system. The Qt
// adapters beside them (win32services.h) put them behind the application's
// service interfaces. System calls go through replaceable function pointers
// so that tests can record them.

#include <windows.h>

#include <shellapi.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The program's icon in the notification area, for `owner`, which receives
// `callbackMessage` for the user's clicks on it (NOTIFYICON_VERSION_4): its
// tooltip, and one balloon at a time. Added when first needed; removed by
// Remove() or with this object.
using NotifyIconFunction = BOOL(WINAPI *)(DWORD, PNOTIFYICONDATAW);
class NotificationArea
{
public:
    NotificationArea(HWND owner, UINT callbackMessage, NotifyIconFunction function = Shell_NotifyIconW)
        : owner(owner)
        , callbackMessage(callbackMessage)
        , notify(function)
    { }
    ~NotificationArea() { Remove(); }
    NotificationArea(const NotificationArea &) = delete;
    NotificationArea &operator=(const NotificationArea &) = delete;

    // The text shown when the pointer rests on the icon, cut to what the
    // shell holds.
    bool SetToolTip(const std::wstring &text);
    // Shows {title, body} as the icon's balloon; title and body are cut to
    // what the shell holds.
    bool ShowBalloon(const std::wstring &title, const std::wstring &body);
    // Takes the balloon away, if one shows.
    void HideBalloon();
    // Removes the icon and with it whatever it shows.
    void Remove();
    [[nodiscard]] bool IsAdded() const { return added; }

private:
    NOTIFYICONDATAW Data() const;
    bool Add();
    HWND owner;
    UINT callbackMessage;
    NotifyIconFunction notify;
    std::wstring toolTip = L"Rudozu";
    bool added = false;
};

// The program's button on the taskbar: the running row's progress, paused
// and flashing while the chain waits for the user, nothing when nothing runs.
// Calls made before the taskbar has the button fail; Reapply() shows the
// last state again once it has ("TaskbarButtonCreated").
using FlashWindowFunction = BOOL(WINAPI *)(PFLASHWINFO);
class TaskbarButton
{
public:
    TaskbarButton(HWND window, ITaskbarList3 *list, FlashWindowFunction flash = FlashWindowEx)
        : window(window)
        , list(list)
        , flash(flash)
    { }
    // `progress` from 0 to 1.
    void Show(bool progressVisible, double progress, bool urgent);
    void Reapply();

private:
    HWND window;
    ITaskbarList3 *list;
    FlashWindowFunction flash;
    bool progressVisible = false;
    double progress = 0;
    bool urgent = false;
};

// The XML of a toast notification (ToastGeneric): `title` and `body`, its
// launch argument `launch` (a click on the toast itself), and one button per
// {label, argument}; every text escaped for XML.
struct ToastButton
{
    std::wstring label;
    std::wstring argument;
};
[[nodiscard]] std::wstring ToastXml(const std::wstring &title, const std::wstring &body,
    const std::wstring &launch, const std::vector<ToastButton> &buttons);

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
