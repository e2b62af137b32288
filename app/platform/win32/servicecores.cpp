/*
 * Turns each request of the application into the system call behind it: display wake state,
 * notification icon, taskbar button, toast text, version lookup and opening links. The icon and
 * the button keep their last state here, because the shell may not have them yet when a request
 * comes; the rest keeps no state between calls. Failures come back as false or an empty optional
 * where the caller can act on them, and are otherwise dropped.
 */
#include "servicecores.h"

#include <cwctype>
#include <vector>

namespace rudozu::win32 {

void DisplayWakeLock::SetEnabled(bool enabled)
{
    // ES_CONTINUOUS makes the state last until the next call; passed alone it clears the display
    // request. Windows keeps this state per thread, so enable and disable from the same one.
    setState(enabled ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

NOTIFYICONDATAW NotificationArea::Data() const
{
    // The shell knows the icon by window and uID, so every call must carry the same pair. Starting
    // from zeroes keeps flags of one request out of the next.
    NOTIFYICONDATAW data {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 1;
    return data;
}

bool NotificationArea::Add()
{
    if (added)
        return true;
    NOTIFYICONDATAW data = Data();
    // With NOTIFYICON_VERSION_4 the shell shows the standard tooltip only if NIF_SHOWTIP is set,
    // here and on each later change of the text.
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE | NIF_SHOWTIP;
    data.uCallbackMessage = callbackMessage;
    data.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
    if (!data.hIcon)
        data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(data.szTip, toolTip.c_str(), ARRAYSIZE(data.szTip));
    if (!notify(NIM_ADD, &data))
        return false;
    added = true;
    data = Data();
    // The version can be set only on an icon that exists, hence after NIM_ADD. It decides how
    // clicks are packed into the callback message.
    data.uVersion = NOTIFYICON_VERSION_4;
    notify(NIM_SETVERSION, &data);
    return true;
}

bool NotificationArea::SetToolTip(const std::wstring &text)
{
    // Stored before the check, so that Add() already puts the new text on a fresh icon.
    toolTip = text;
    if (!added)
        return Add();
    NOTIFYICONDATAW data = Data();
    data.uFlags = NIF_TIP | NIF_SHOWTIP;
    lstrcpynW(data.szTip, toolTip.c_str(), ARRAYSIZE(data.szTip));
    return notify(NIM_MODIFY, &data) != FALSE;
}

bool NotificationArea::ShowBalloon(const std::wstring &title, const std::wstring &body)
{
    if (!Add())
        return false;
    NOTIFYICONDATAW data = Data();
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    lstrcpynW(data.szInfoTitle, title.c_str(), ARRAYSIZE(data.szInfoTitle));
    lstrcpynW(data.szInfo, body.c_str(), ARRAYSIZE(data.szInfo));
    return notify(NIM_MODIFY, &data) != FALSE;
}

void NotificationArea::HideBalloon()
{
    if (!added)
        return;
    // An empty text takes the balloon away.
    NOTIFYICONDATAW data = Data();
    data.uFlags = NIF_INFO;
    notify(NIM_MODIFY, &data);
}

void NotificationArea::Remove()
{
    if (!added)
        return;
    NOTIFYICONDATAW data = Data();
    notify(NIM_DELETE, &data);
    added = false;
}

void TaskbarButton::Show(bool visible, double value, bool attention)
{
    // Compared with the old `urgent` before that is overwritten: two calls in a row with attention
    // set flash once, and a call without it in between arms the flash again.
    const bool startsAsking = attention && !urgent;
    progressVisible = visible;
    progress = value;
    urgent = attention;
    Reapply();
    if (startsAsking && flash) {
        // Until the window comes to the front.
        FLASHWINFO info { sizeof info, window, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0 };
        flash(&info);
    }
}

void TaskbarButton::Reapply()
{
    // Without a list the state is still kept and Show() can still flash.
    if (!list)
        return;
    if (!progressVisible) {
        list->SetProgressState(window, TBPF_NOPROGRESS);
        return;
    }
    constexpr ULONGLONG total = 1000;
    const double clamped = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
    list->SetProgressState(window, urgent ? TBPF_PAUSED : TBPF_NORMAL);
    // Adding 0.5 rounds to the nearest step instead of cutting: 0.4567 gives 457.2 and so 457 of
    // 1000.
    list->SetProgressValue(window, ULONGLONG(clamped * total + 0.5), total);
}

std::wstring ToastXml(const std::wstring &title, const std::wstring &body,
    const std::wstring &launch, const std::vector<ToastButton> &buttons)
{
    // Quotes are escaped as well, since the same function serves attribute values: a label `"A" &
    // B` becomes `&quot;A&quot; &amp; B`.
    const auto escaped = [](const std::wstring &text) {
        std::wstring out;
        out.reserve(text.size());
        for (wchar_t c : text) {
            switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            case L'"': out += L"&quot;"; break;
            case L'\'': out += L"&apos;"; break;
            default:
                // XML 1.0 has no other control characters.
                if (c >= 0x20 || c == L'\t' || c == L'\n' || c == L'\r')
                    out += c;
            }
        }
        return out;
    };
    std::wstring xml = L"<toast launch=\"" + escaped(launch)
        + L"\"><visual><binding template=\"ToastGeneric\"><text>" + escaped(title)
        + L"</text><text>" + escaped(body) + L"</text></binding></visual>";
    if (!buttons.empty()) {
        xml += L"<actions>";
        for (const ToastButton &button : buttons)
            xml += L"<action content=\"" + escaped(button.label) + L"\" arguments=\""
                + escaped(button.argument) + L"\"/>";
        xml += L"</actions>";
    }
    return xml + L"</toast>";
}

std::optional<std::wstring> ExecutableProductVersion(const wchar_t *path)
{
    wchar_t self[MAX_PATH] = {};
    if (!path) {
        if (!GetModuleFileNameW(nullptr, self, MAX_PATH))
            return std::nullopt;
        path = self;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return std::nullopt;
    wchar_t *text = nullptr;
    UINT length = 0;
    // Only this one string table is looked in; a file that keeps its ProductVersion under another
    // yields nothing. `text` points into `block`, so it is copied out before the block goes.
    if (!VerQueryValueW(block.data(), L"\\StringFileInfo\\040904e4\\ProductVersion",
            reinterpret_cast<void **>(&text), &length)
        || !text)
        return std::nullopt;
    // The reported length counts the closing zero: "1.1.0+14" comes as 9 and is returned as 8
    // characters.
    return std::wstring(text, length > 0 && text[length - 1] == 0 ? length - 1 : length);
}

std::wstring DisplayVersion(std::wstring_view productVersion)
{
    // Splits at the first plus only, so "1.0+2+3" becomes "1.0 (2+3)". Without a plus, substr(0,
    // npos) takes the whole text.
    const auto plus = productVersion.find(L'+');
    const auto version = productVersion.substr(0, plus);
    const auto build
        = plus == std::wstring_view::npos ? std::wstring_view {} : productVersion.substr(plus + 1);
    return std::wstring(version) + L" (" + std::wstring(build) + L")";
}

bool IsLaunchableUrl(std::wstring_view url)
{
    constexpr std::wstring_view scheme = L"https://";
    if (url.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::towlower(url[i]) != scheme[i])
            return false;
    // Nothing that the shell could read as a second command or file name.
    for (wchar_t c : url)
        if (c <= L' ' || c == L'"')
            return false;
    return true;
}

bool LaunchUrl(const std::wstring &url, ShellExecuteFunction function)
{
    if (!IsLaunchableUrl(url))
        return false;
    const auto result = reinterpret_cast<INT_PTR>(
        function(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute's result is a handle in type only: values above 32 mean success, the others are
    // error codes.
    return result > 32;
}

bool IsThemeChangeMessage(UINT message, LPARAM lparam)
{
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    // WM_SETTINGCHANGE may come without a name, so `lparam` is tested before it is read as text.
    return message == WM_SETTINGCHANGE && lparam
        && lstrcmpW(reinterpret_cast<const wchar_t *>(lparam), L"ImmersiveColorSet") == 0;
}

} // namespace rudozu::win32
