// The host window with the stand-in engine: placement and minimum size per
// DPI, showing only after the first frame, the dark title bar, the engine's
// first look at every message, and the window class's lifetime.
//
// Runs once per DPI (RUDOZU_TEST_DPI, set with LogPixels before the start).

#include "dwmattributes.h"
#include "enginewindow.h"
#include "standinengine.h"
#include "themesetting.h"

#include <windows.h>

#include <dwmapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace rudozu::win32;

namespace {

// Without the variable the tests expect 96, which is 100 % scaling. The value has to match the DPI
// the system really runs at, or the placement checks fail.
int ExpectedDpi()
{
    const char *value = std::getenv("RUDOZU_TEST_DPI");
    return value ? std::atoi(value) : 96;
}

int Scaled(int logical)
{
    // The cast cuts off the fraction. At 120 DPI 10 becomes 12.5 and then 12, at 144 DPI 360
    // becomes 540. The tests compare exactly, so the host has to round the same way.
    return static_cast<int>(logical * (ExpectedDpi() / 96.0));
}

// Dispatches messages until `done` or the time is up; returns `done()`.
bool PumpUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before each round and once more at the end, so a result that arrives
    // in the last round still counts. A predicate that stays false makes this a plain wait that
    // keeps messages flowing.
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG message;
        // Empties the queue before pausing. A WM_QUIT found here is taken out like other messages
        // and does not end the loop.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return done();
}

// What the host asks of the window manager, since Wine ignores the dark title
// bar and cloaking; and whether the user could ever have seen the window.
struct Observed
{
    // Attribute and value in the order of the calls, for attributes of BOOL size only.
    std::vector<std::pair<DWORD, BOOL>> attributes;
    bool cloaked = false;
    // Stays true once set, so a window that flashed up and vanished is still caught. Only a new
    // Observed clears it.
    bool everSeen = false;
};
Observed observed;

// Stands in for DwmSetWindowAttribute and reports success without passing the call on. The size is
// compared before the value is read as a BOOL.
HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    if (size == sizeof(BOOL)) {
        const BOOL flag = *static_cast<const BOOL *>(value);
        observed.attributes.emplace_back(attribute, flag);
        if (attribute == dwmCloak) {
            observed.cloaked = flag;
            // Uncloaking a window that is already shown is one way for it to appear. The other,
            // showing one that is not cloaked, is caught by WatchShow.
            if (!flag && IsWindowVisible(window))
                observed.everSeen = true;
        }
    }
    return S_OK;
}

// Sees messages sent on the test's thread before the window procedure does. lparam is read only
// after the code is known to be HC_ACTION, and a nonzero wParam means the window is being shown
// rather than hidden.
LRESULT CALLBACK WatchShow(int code, WPARAM wparam, LPARAM lparam)
{
    const auto *message = reinterpret_cast<const CWPSTRUCT *>(lparam);
    if (code == HC_ACTION && message->message == WM_SHOWWINDOW && message->wParam
        && !observed.cloaked) {
        wchar_t className[64] = {};
        GetClassNameW(message->hwnd, className, 64);
        // Limits the check to the host's class, since other windows on this thread get
        // WM_SHOWWINDOW as well.
        if (lstrcmpW(className, hostWindowClassName) == 0)
            observed.everSeen = true;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::vector<BOOL> DarkModeCalls()
{
    std::vector<BOOL> calls;
    // Leaves out cloaking and other attributes, so the tests compare just the dark mode values in
    // call order.
    for (const auto &[attribute, value] : observed.attributes)
        if (attribute == dwmUseImmersiveDarkMode)
            calls.push_back(value);
    return calls;
}

void DeleteThemeValue()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue);
}

void SetThemeValue(DWORD type, const void *data, DWORD size)
{
    // ASSERT_EQ returns from this function only. A failed write marks the test as failed, but the
    // calling test goes on.
    ASSERT_EQ(RegSetKeyValueW(
                  HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue, type, data, size),
        ERROR_SUCCESS);
}

void SetThemeDword(DWORD value)
{
    SetThemeValue(REG_DWORD, &value, sizeof value);
}

EngineStartConfig TestConfig()
{
    EngineStartConfig config;
    config.aotLibraryPath = L"data\\app.so";
    config.entrypointArguments = { "one", "two" };
    return config;
}

class HostWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        standin::Reset();
        observed = Observed {};
        SetWindowAttributeHook() = RecordAttribute;
        // Bound to the current thread, which lets the hook procedure live in the test program
        // instead of a DLL. Windows have to be created and pumped on this same thread to be
        // watched.
        hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchShow, nullptr, GetCurrentThreadId());
        DeleteThemeValue();
    }

    void TearDown() override
    {
        // Runs after the test body, so the body's local windows are already destroyed and their
        // last calls still went to the recorders.
        UnhookWindowsHookEx(hook);
        SetWindowAttributeHook() = DwmSetWindowAttribute;
        DeleteThemeValue();
    }

    // IsWindowVisible stays true for a cloaked window, so both conditions are needed.
    static bool SeenByUser(HWND window) { return IsWindowVisible(window) && !observed.cloaked; }

    // Position and size are logical units. At 144 DPI this is a frame at 15,15 measuring 1920 by
    // 1080.
    static bool Open(EngineWindow &window)
    {
        return window.OpenWindow(L"rudozu", Point { 10, 10 }, Size { 1280, 720 });
    }

    static MINMAXINFO MinMax(HWND window)
    {
        // Starts zeroed, so a field nobody fills in reads as 0 when the message is answered
        // directly.
        MINMAXINFO info {};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }

    HHOOK hook = nullptr;
};

TEST_F(HostWindow, OpensScaledToTheMonitorDpi)
{
    EngineWindow window(TestConfig());
    ASSERT_TRUE(Open(window));
    HWND handle = window.WindowHandle();

    RECT frame {};
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.left, Scaled(10));
    EXPECT_EQ(frame.top, Scaled(10));
    EXPECT_EQ(frame.right - frame.left, Scaled(1280));
    EXPECT_EQ(frame.bottom - frame.top, Scaled(720));
    EXPECT_EQ(MinMax(handle).ptMinTrackSize.x, Scaled(360));
    EXPECT_EQ(MinMax(handle).ptMinTrackSize.y, Scaled(360));

    // The engine got the client area in physical pixels, and its view fills it.
    const RECT client = window.ClientRect();
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_EQ(standin::record().width, client.right);
    EXPECT_EQ(standin::record().height, client.bottom);
    RECT view {};
    GetClientRect(window.ContentHandle(), &view);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom);
    EXPECT_EQ(GetParent(window.ContentHandle()), handle);
}

TEST_F(HostWindow, FollowsADpiChange)
{
    EngineWindow window(TestConfig());
    ASSERT_TRUE(Open(window));
    HWND handle = window.WindowHandle();

    // 1280 by 720 at twice the scale, since 192 / 96 = 2. The frame has to take over this
    // rectangle as it is, and the minimum becomes 360 * 2 = 720.
    RECT suggested { 200, 100, 200 + 2560, 100 + 1440 };
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT frame {};
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.left, 200);
    EXPECT_EQ(frame.top, 100);
    EXPECT_EQ(frame.right, 200 + 2560);
    EXPECT_EQ(frame.bottom, 100 + 1440);
    EXPECT_EQ(MinMax(handle).ptMinTrackSize.x, 720);

    // The view follows the new client size.
    RECT client = window.ClientRect();
    RECT view {};
    GetClientRect(window.ContentHandle(), &view);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom);

    suggested = RECT { 0, 0, 1200, 800 };
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    // 120 / 96 = 1.25 and 360 * 1.25 = 450. The numbers are literal because they depend on the DPI
    // in the message and not on the one the test runs at.
    EXPECT_EQ(MinMax(handle).ptMinTrackSize.y, 450);
}

TEST_F(HostWindow, ShowsOnlyAfterTheFirstFrame)
{
    EngineWindow window(TestConfig());
    ASSERT_TRUE(Open(window));
    HWND handle = window.WindowHandle();
    EXPECT_FALSE(SeenByUser(handle));
    // Opening alone draws nothing. The frame arrives only once messages are pumped, which leaves a
    // moment to check that the window is still unseen.
    EXPECT_EQ(standin::record().frames, 0);

    ASSERT_TRUE(PumpUntil([&] { return standin::record().frames > 0; }, std::chrono::seconds(5)));
    EXPECT_TRUE(SeenByUser(handle));
    // The view inside has the focus, not the frame around it, so key presses go to the view.
    EXPECT_EQ(GetFocus(), window.ContentHandle());
}

TEST_F(HostWindow, StaysHiddenWhileTheEngineNeverDraws)
{
    standin::behaviour().neverDraw = true;
    EngineWindow window(TestConfig());
    ASSERT_TRUE(Open(window));
    // Waits the full 700 ms. everSeen then covers the whole time, while SeenByUser only tells the
    // state at the end.
    PumpUntil([] { return false; }, std::chrono::milliseconds(700));
    EXPECT_FALSE(observed.everSeen);
    EXPECT_FALSE(SeenByUser(window.WindowHandle()));
}

TEST_F(HostWindow, FailsWithoutEngineOrView)
{
    for (const bool noView : { false, true }) {
        standin::Reset();
        // Exactly one fault per round: first the engine fails to be created, then it has no view.
        standin::behaviour().failCreation = !noView;
        standin::behaviour().noView = noView;
        {
            EngineWindow window(TestConfig());
            EXPECT_FALSE(Open(window)) << "no view: " << noView;
            PumpUntil([] { return false; }, std::chrono::milliseconds(200));
            EXPECT_FALSE(observed.everSeen);
        }
        // Checked after the inner block, when the EngineWindow is gone, so a leftover host window
        // would be its leak.
        EXPECT_EQ(FindWindowW(hostWindowClassName, nullptr), nullptr);
        // Holds when no controller was created at all, and otherwise requires each one to have
        // been destroyed again.
        EXPECT_EQ(standin::record().controllersCreated, standin::record().controllersDestroyed);
    }
}

TEST_F(HostWindow, OffersEveryMessageToTheEngineFirst)
{
    EngineWindow window(TestConfig());
    ASSERT_TRUE(Open(window));
    HWND handle = window.WindowHandle();
    // Compares whole lists, so the order of registration and a plugin registered twice matter as
    // well.
    EXPECT_EQ(standin::record().pluginRegistrations,
        (std::vector<std::string> {
            appLinksPluginName, audioPlaybackPluginName, urlLauncherPluginName }));

    // Handled by the engine: the host's own minimum never gets written.
    standin::behaviour().handledMessage = WM_GETMINMAXINFO;
    standin::behaviour().handledResult = 7;
    MINMAXINFO info {};
    // The engine's 7 has to come back as the result of the message. The 0 below shows that the
    // host stopped there and didn't fill in its minimum.
    EXPECT_EQ(SendMessageW(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 7);
    EXPECT_EQ(info.ptMinTrackSize.x, 0);

    standin::behaviour().handledMessage = 0;
    EXPECT_EQ(MinMax(handle).ptMinTrackSize.x, Scaled(360));

    SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    // The host reloads the fonts itself, exactly once, and the engine still gets to see the
    // message.
    EXPECT_EQ(standin::record().fontReloads, 1);
    const auto &offered = standin::record().offeredMessages;
    EXPECT_NE(std::find(offered.begin(), offered.end(), UINT { WM_FONTCHANGE }), offered.end());
}

TEST_F(HostWindow, TitleBarFollowsTheAppTheme)
{
    const DWORD two = 2;
    const ULONGLONG zero64 = 0;
    const wchar_t zeroText[] = L"0";
    const BYTE zeroBytes[4] = {};
    const BYTE shortValue[2] = {};
    struct Case
    {
        const char *name;
        std::function<void()> set;
        std::vector<BOOL> expected;
    };
    // 0 means dark, and both 1 and 2 mean light. A missing value, a wrong type or a DWORD of only
    // two bytes must lead to no call at all, which differs from setting FALSE.
    const std::vector<Case> cases {
        { "0", [] { SetThemeDword(0); }, { TRUE } },
        { "1", [] { SetThemeDword(1); }, { FALSE } },
        { "2", [&] { SetThemeValue(REG_DWORD, &two, sizeof two); }, { FALSE } },
        { "missing", [] {}, {} },
        { "REG_SZ", [&] { SetThemeValue(REG_SZ, zeroText, sizeof zeroText); }, {} },
        { "REG_BINARY", [&] { SetThemeValue(REG_BINARY, zeroBytes, sizeof zeroBytes); }, {} },
        { "REG_QWORD", [&] { SetThemeValue(REG_QWORD, &zero64, sizeof zero64); }, {} },
        { "short DWORD", [&] { SetThemeValue(REG_DWORD, shortValue, sizeof shortValue); }, {} },
    };
    for (const auto &c : cases) {
        // Removes the previous case's value, as "missing" writes nothing and would otherwise read
        // what the case before it left behind.
        DeleteThemeValue();
        observed.attributes.clear();
        c.set();
        EngineWindow window(TestConfig());
        ASSERT_TRUE(Open(window));
        EXPECT_EQ(DarkModeCalls(), c.expected) << c.name;
    }
}

TEST_F(HostWindow, TitleBarFollowsAChangeOfTheAppTheme)
{
    SetThemeDword(1);
    EngineWindow window(TestConfig());
    ASSERT_TRUE(Open(window));
    HWND handle = window.WindowHandle();

    SetThemeDword(0);
    SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    SetThemeDword(1);
    SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    // Writes dark, but neither "intl" nor a null lParam announces a theme change. If one of them
    // did trigger a read, a fourth entry, TRUE, would show up below.
    SetThemeDword(0);
    SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    SendMessageW(handle, WM_SETTINGCHANGE, 0, 0);
    // FALSE from opening with 1, TRUE after the colour message with 0, FALSE after
    // ImmersiveColorSet with 1.
    EXPECT_EQ(DarkModeCalls(), (std::vector<BOOL> { FALSE, TRUE, FALSE }));
}

TEST_F(HostWindow, ClosingEndsTheLoopAndTheClassOutlivesTheWindow)
{
    // Held in optionals so that each object can be destroyed at a chosen point with reset().
    std::optional<EngineWindow> first(TestConfig());
    std::optional<EngineWindow> second(TestConfig());
    ASSERT_TRUE(Open(*first));
    ASSERT_TRUE(Open(*second));
    first->SetQuitWhenClosed(true);
    HWND view = first->ContentHandle();

    // Sent, not posted, so the window and its view are already gone when the call returns.
    SendMessageW(first->WindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(first->WindowHandle(), nullptr);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(standin::record().controllersDestroyed, 1);
    // The controller has to go while its view window still exists, so the engine is torn down
    // ahead of the window.
    EXPECT_TRUE(standin::record().viewAliveAtDestruction);
    MSG message {};
    // Takes the quit message out of the queue, so it can't reach a later test on this thread.
    // wParam carries the exit code.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);

    // The class stays while any window object exists.
    WNDCLASSEXW info {};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), hostWindowClassName, &info));
    // The first object lost its window above but still counted as a user of the class. Now only
    // the second one keeps the class registered.
    first.reset();
    EXPECT_TRUE(Win32Window::ClassRegistered());
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), hostWindowClassName, &info));

    // Destroying the last object tears down its engine before its window.
    second.reset();
    EXPECT_EQ(standin::record().controllersDestroyed, 2);
    EXPECT_TRUE(standin::record().viewAliveAtDestruction);
    // With the last object gone the class is unregistered, seen both in the host's own flag and by
    // asking Windows.
    EXPECT_FALSE(Win32Window::ClassRegistered());
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), hostWindowClassName, &info));
}

} // namespace
