/*
 * Keeps the display on, shows tray balloons, reads an executable's version, opens https links and
 * recognises theme messages. The tray icon is the one thing tracked between calls: Show() adds it
 * on first use and CancelAll() removes it, so a later Show() adds it again. LaunchUrl() hands the
 * shell only what IsLaunchableUrl() accepts.
 */
#include "servicecores.h"

#include <cwctype>
#include <vector>

namespace rudozu::win32 {

void DisplayWakeLock::SetEnabled(bool enabled)
{
    // ES_CONTINUOUS makes the setting last until the next such call; passed alone, it drops the
    // display request. Windows keeps this per thread, so enable and disable from the same one.
    setState(enabled ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

NOTIFYICONDATAW TrayNotifier::Data() const
{
    NOTIFYICONDATAW data {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 1;
    return data;
}

bool TrayNotifier::Show(const std::wstring &title, const std::wstring &body)
{
    NOTIFYICONDATAW data = Data();
    if (!added) {
        data.uFlags = NIF_ICON | NIF_TIP;
        data.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
        if (!data.hIcon)
            data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        lstrcpynW(data.szTip, L"rudozu", ARRAYSIZE(data.szTip));
        if (!notify(NIM_ADD, &data))
            return false;
        // Set only after the shell accepted the icon, so a failed add is tried again by the next
        // Show().
        added = true;
    }
    // Starts afresh so that the flags of the add are gone; the same window and uID make the shell
    // find the existing icon.
    data = Data();
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    lstrcpynW(data.szInfoTitle, title.c_str(), ARRAYSIZE(data.szInfoTitle));
    lstrcpynW(data.szInfo, body.c_str(), ARRAYSIZE(data.szInfo));
    return notify(NIM_MODIFY, &data) != FALSE;
}

void TrayNotifier::CancelAll()
{
    if (!added)
        return;
    NOTIFYICONDATAW data = Data();
    notify(NIM_DELETE, &data);
    added = false;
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
    if (!VerQueryValueW(block.data(), L"\\StringFileInfo\\040904e4\\ProductVersion",
            reinterpret_cast<void **>(&text), &length)
        || !text)
        return std::nullopt;
    // For a string the length counts characters, the closing null included: "1.1.0" reports 6 and
    // yields 5.
    return std::wstring(text, length > 0 && text[length - 1] == 0 ? length - 1 : length);
}

std::wstring DisplayVersion(std::wstring_view productVersion)
{
    const auto plus = productVersion.find(L'+');
    const auto version = productVersion.substr(0, plus);
    const auto build
        = plus == std::wstring_view::npos ? std::wstring_view {} : productVersion.substr(plus + 1);
    return std::wstring(version) + L" (" + std::wstring(build) + L")";
}

bool IsLaunchableUrl(std::wstring_view url)
{
    constexpr std::wstring_view scheme = L"https://";
    // The bare scheme, 8 characters, is refused too, and the loop below can index that far without
    // passing the end.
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
    // The shell's result is a number in the guise of a handle: above 32 means success, anything
    // else is an error code.
    return result > 32;
}

bool IsThemeChangeMessage(UINT message, LPARAM lparam)
{
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    // WM_SETTINGCHANGE can come with a null lparam, so that is tested before the text is compared.
    return message == WM_SETTINGCHANGE && lparam
        && lstrcmpW(reinterpret_cast<const wchar_t *>(lparam), L"ImmersiveColorSet") == 0;
}

} // namespace rudozu::win32
