// The Qt-free cores of the Windows services, with the system calls recorded.

#include "servicecores.h"
#include "themesetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rudozu::win32;

namespace {

// The recorders are plain function pointers without a context argument, so what they see goes into
// globals. Each test clears its list before using it.
std::vector<EXECUTION_STATE> executionStates;
EXECUTION_STATE WINAPI RecordExecutionState(EXECUTION_STATE state)
{
    executionStates.push_back(state);
    // The real call returns the previous state and 0 on failure, so a nonzero value reads as
    // success.
    return ES_CONTINUOUS;
}

TEST(WakeLock, KeepsTheDisplayOnOnlyWhileEnabled)
{
    executionStates.clear();
    DisplayWakeLock lock(RecordExecutionState);
    lock.SetEnabled(true);
    lock.SetEnabled(false);
    // ES_CONTINUOUS on its own withdraws the display request. Without that second call the display
    // would stay on after disabling.
    EXPECT_EQ(executionStates,
        (std::vector<EXECUTION_STATE> { ES_CONTINUOUS | ES_DISPLAY_REQUIRED, ES_CONTINUOUS }));
    // The real call accepts both.
    DisplayWakeLock real;
    real.SetEnabled(true);
    real.SetEnabled(false);
}

struct NotifyCall
{
    DWORD action;
    // Held by value, because the pointer handed to the recorder is only good during the call and
    // the checks run after the notifier is gone.
    NOTIFYICONDATAW data;
};
std::vector<NotifyCall> notifyCalls;
BOOL WINAPI RecordNotify(DWORD action, PNOTIFYICONDATAW data)
{
    notifyCalls.push_back({ action, *data });
    return TRUE;
}

TEST(TrayNotifier, ShowsTitleAndNameAndRemovesThemOnCancel)
{
    notifyCalls.clear();
    // A message-only window of the built-in STATIC class provides a real handle without
    // registering a class or showing anything.
    HWND window = CreateWindowExW(
        0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    {
        TrayNotifier notifier(window, RecordNotify);
        ASSERT_TRUE(notifier.Show(L"Timer Complete", L"\u304a\u8336"));
        // szInfo holds 256 characters including the terminator, so 300 must be cut to 255.
        ASSERT_TRUE(notifier.Show(L"Timer Complete", std::wstring(300, L'x')));
        notifier.CancelAll();
        notifier.CancelAll();
    }
    // One add, two modifies and one delete. Neither the second CancelAll nor the destructor may
    // add a fifth call. This is an ASSERT because the lines below index the list.
    ASSERT_EQ(notifyCalls.size(), 4u);
    EXPECT_EQ(notifyCalls[0].action, DWORD { NIM_ADD });
    EXPECT_EQ(notifyCalls[1].action, DWORD { NIM_MODIFY });
    EXPECT_TRUE(notifyCalls[1].data.uFlags & NIF_INFO);
    EXPECT_STREQ(notifyCalls[1].data.szInfoTitle, L"Timer Complete");
    EXPECT_STREQ(notifyCalls[1].data.szInfo, L"\u304a\u8336");
    EXPECT_EQ(notifyCalls[2].action, DWORD { NIM_MODIFY }); // the icon is added once
    EXPECT_EQ(std::wstring(notifyCalls[2].data.szInfo), std::wstring(255, L'x'));
    EXPECT_EQ(notifyCalls[3].action, DWORD { NIM_DELETE });
    for (const auto &call : notifyCalls) {
        EXPECT_EQ(call.data.hWnd, window);
        EXPECT_EQ(call.data.uID, 1u);
    }

    // Through Wine's own tray: adding, the balloon and removal succeed.
    TrayNotifier real(window);
    EXPECT_TRUE(real.Show(L"Timer Complete", L"Tea"));
    real.CancelAll();
    DestroyWindow(window);
}

TEST(Version, SplitsTheBuildNumber)
{
    // The text is split at the plus sign. Without a build number the parentheses stay, only empty.
    EXPECT_EQ(DisplayVersion(L"1.1.0+14"), L"1.1.0 (14)");
    EXPECT_EQ(DisplayVersion(L"2.0.0"), L"2.0.0 ()");
    EXPECT_EQ(DisplayVersion(L"2.0.0+"), L"2.0.0 ()");
    EXPECT_EQ(DisplayVersion(L""), L" ()");
}

TEST(Version, ReadsTheProductVersionOfTheExecutable)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe(path);
    exe = exe.substr(0, exe.find_last_of(L'\\')) + L"\\..\\rudozu.exe";
    // Tied to the version resource of rudozu.exe, so a new program version means changing this
    // string too.
    EXPECT_EQ(ExecutableProductVersion(exe.c_str()), std::wstring(L"1.1.0+14"));
    // The test program has no version resource.
    EXPECT_EQ(ExecutableProductVersion(), std::nullopt);
}

std::vector<std::wstring> launched;
HINSTANCE WINAPI RecordShellExecute(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT)
{
    launched.push_back(std::wstring(verb) + L" " + file);
    // ShellExecuteW reports success with a value above 32, so 42 makes LaunchUrl see a successful
    // start.
    return reinterpret_cast<HINSTANCE>(INT_PTR { 42 });
}

TEST(UrlLauncher, OpensHttpsUrlsOnly)
{
    launched.clear();
    const std::wstring page = L"https://rudozu.example/apps/rudozu/privacy-policy";
    EXPECT_TRUE(LaunchUrl(page, RecordShellExecute));
    EXPECT_TRUE(LaunchUrl(L"HTTPS://rudozu.example/", RecordShellExecute));
    // Apart from other schemes, this covers https without a host, a space or a quote inside the
    // address, and a space in front of it.
    for (const wchar_t *refused : { L"http://rudozu.example/", L"file:///C:/Windows/notepad.exe",
             L"C:\\Windows\\notepad.exe", L"https://", L"", L"https://a.example/ C:\\x.exe",
             L"https://a.example/\"x", L"javascript:alert(1)", L" https://a.example/" })
        EXPECT_FALSE(LaunchUrl(refused, RecordShellExecute)) << std::wstring(refused).size();
    // Exactly two launches: the refused strings never reached the shell, and the accepted ones
    // arrived unchanged, capitals included.
    EXPECT_EQ(
        launched, (std::vector<std::wstring> { L"open " + page, L"open HTTPS://rudozu.example/" }));
}

TEST(Appearance, ReadsTheAppThemeAndItsChanges)
{
    // Writes the current user's actual registry value, which is deleted again further down.
    auto set = [](DWORD value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue, REG_DWORD,
            &value, sizeof value);
    };
    set(0);
    EXPECT_EQ(AppsUseDarkTheme(), true);
    set(1);
    EXPECT_EQ(AppsUseDarkTheme(), false);
    const wchar_t text[] = L"0";
    RegSetKeyValueW(
        HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue, REG_SZ, text, sizeof text);
    // A value of the wrong type counts as no answer, the same as a missing one, although its text
    // is "0".
    EXPECT_EQ(AppsUseDarkTheme(), std::nullopt);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue);
    EXPECT_EQ(AppsUseDarkTheme(), std::nullopt);

    EXPECT_TRUE(IsThemeChangeMessage(WM_DWMCOLORIZATIONCOLORCHANGED, 0));
    EXPECT_TRUE(
        IsThemeChangeMessage(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(L"ImmersiveColorSet")));
    EXPECT_FALSE(IsThemeChangeMessage(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(L"Environment")));
    // WM_SETTINGCHANGE may carry a null lParam, so it has to be checked before it is read as a
    // string.
    EXPECT_FALSE(IsThemeChangeMessage(WM_SETTINGCHANGE, 0));
}

} // namespace
