// What the Windows end-to-end tests ask of Windows that no Wine command does:
//
//   wintool broadcast-theme        tells every window that the app theme changed
//   wintool send-links ARG...      sends the running program a second start's
//                                  hand-over, as a program that is not Rudozu

#include "handovermessage.h"
#include "win32window.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace rudozu::win32;

namespace {

int BroadcastTheme()
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000, &result);
    return 0;
}

int SendLinks(const std::vector<std::wstring> &arguments)
{
    HWND target = FindWindowW(hostWindowClassName, nullptr);
    if (!target) {
        std::fputs("wintool: no program window\n", stderr);
        return 2;
    }
    HWND sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    const std::wstring payload = HandOverPayload(L"C:\\", arguments);
    COPYDATASTRUCT data {};
    data.dwData = handOverMessageId;
    data.cbData = DWORD(payload.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(payload.data());
    DWORD_PTR taken = 0;
    SendMessageTimeoutW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
        reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000, &taken);
    DestroyWindow(sender);
    std::printf("taken %d\n", int(taken));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"broadcast-theme")
        return BroadcastTheme();
    if (command == L"send-links")
        return SendLinks(std::vector<std::wstring>(argv + 2, argv + argc));
    std::fputs("usage: wintool broadcast-theme | send-links ARG...\n", stderr);
    return 2;
}
