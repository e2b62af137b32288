// The Qt-free cores of the Windows services, with the system calls recorded.

#include "handovermessage.h"
#include "servicecores.h"
#include "themesetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rudozu::win32;

namespace {

// Checks each service core by handing it a recording function or object in place of the system
// call, running it, and comparing the recorded calls with the exact sequence expected. The
// recorders write to variables that outlive a test, so a test that uses one clears it first. Where
// a core can also be built without a recorder, the wake lock and notification area tests go on to
// the real system call. The remaining tests need no recorder: they compare returned strings, read
// a version resource, change the current user's theme value, or pass a hand-over payload through
// its writer and its reader.
std::vector<EXECUTION_STATE> executionStates;
EXECUTION_STATE WINAPI RecordExecutionState(EXECUTION_STATE state)
{
    executionStates.push_back(state);
    // The real call returns the previous state, and zero only on failure, so this nonzero value
    // reads as success.
    return ES_CONTINUOUS;
}

TEST(WakeLock, KeepsTheDisplayOnOnlyWhileEnabled)
{
    executionStates.clear();
    DisplayWakeLock lock(RecordExecutionState);
    lock.SetEnabled(true);
    lock.SetEnabled(false);
    // ES_CONTINUOUS makes a request last until the next continuous call, so ES_CONTINUOUS alone is
    // what withdraws the display request.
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
    // A copy, because the caller's structure need not outlive the call. Tip, title and text are
    // arrays inside it, so they are copied too.
    NOTIFYICONDATAW data;
};
std::vector<NotifyCall> notifyCalls;
BOOL WINAPI RecordNotify(DWORD action, PNOTIFYICONDATAW data)
{
    notifyCalls.push_back({ action, *data });
    return TRUE;
}

TEST(NotificationArea, ShowsTheIconWithItsTipAndOneBalloonAtATime)
{
    notifyCalls.clear();
    // A message-only window is never shown, yet gives a real handle for both the recorded and the
    // real part of the test.
    HWND window = CreateWindowExW(
        0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    {
        NotificationArea area(window, WM_APP + 1, RecordNotify);
        ASSERT_TRUE(area.SetToolTip(L"00:05 Tea \u2014 Vuzozaz"));
        ASSERT_TRUE(area.ShowBalloon(L"Timer Complete", L"\u304a\u8336"));
        // Too long on purpose: szInfo holds 256 characters with its terminator, so 255 of the 300
        // must arrive.
        ASSERT_TRUE(area.ShowBalloon(L"Timer Complete", std::wstring(300, L'x')));
        area.HideBalloon();
        area.Remove();
        area.Remove();
    }
    // Two calls for the first tip (add, then version), two balloons, one hiding and one deletion
    // despite two calls of Remove. The area is already destroyed here, so a second deletion from
    // its destructor would be counted as well. The test must stop on a wrong count, as the indexes
    // below rely on it.
    ASSERT_EQ(notifyCalls.size(), 6u);
    // Added once, with the messages of its clicks, in the shell's fourth manner.
    EXPECT_EQ(notifyCalls[0].action, DWORD { NIM_ADD });
    EXPECT_TRUE(notifyCalls[0].data.uFlags & NIF_MESSAGE);
    EXPECT_EQ(notifyCalls[0].data.uCallbackMessage, UINT { WM_APP + 1 });
    EXPECT_STREQ(notifyCalls[0].data.szTip, L"00:05 Tea \u2014 Vuzozaz");
    EXPECT_EQ(notifyCalls[1].action, DWORD { NIM_SETVERSION });
    EXPECT_EQ(notifyCalls[1].data.uVersion, UINT { NOTIFYICON_VERSION_4 });
    EXPECT_EQ(notifyCalls[2].action, DWORD { NIM_MODIFY });
    EXPECT_TRUE(notifyCalls[2].data.uFlags & NIF_INFO);
    EXPECT_STREQ(notifyCalls[2].data.szInfoTitle, L"Timer Complete");
    EXPECT_STREQ(notifyCalls[2].data.szInfo, L"\u304a\u8336");
    EXPECT_EQ(std::wstring(notifyCalls[3].data.szInfo), std::wstring(255, L'x'));
    // An empty text takes the balloon away; the icon goes once.
    EXPECT_EQ(notifyCalls[4].action, DWORD { NIM_MODIFY });
    EXPECT_STREQ(notifyCalls[4].data.szInfo, L"");
    EXPECT_EQ(notifyCalls[5].action, DWORD { NIM_DELETE });
    for (const auto &call : notifyCalls) {
        // The shell knows an icon by its window and number together, so a call with another pair
        // would miss the icon that was added.
        EXPECT_EQ(call.data.hWnd, window);
        EXPECT_EQ(call.data.uID, 1u);
    }

    // Through Wine's own notification area: adding, the balloon and removal.
    NotificationArea real(window, WM_APP + 1);
    EXPECT_TRUE(real.SetToolTip(L"Rudozu"));
    EXPECT_TRUE(real.ShowBalloon(L"Timer Complete", L"Tea"));
    // The object lives until the end of the test, after its window is gone, so the icon is removed
    // while the window still exists.
    real.Remove();
    DestroyWindow(window);
}

// The taskbar button's calls, recorded.
class RecordingTaskbar final : public ITaskbarList3
{
public:
    // Progress values and states in order of arrival, as "value done/total" or "state flags". The
    // other methods succeed without leaving an entry.
    std::vector<std::wstring> calls;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **object) override
    {
        *object = this;
        return S_OK;
    }
    // The object lives on the test's stack, so the counts are constants and Release deletes
    // nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE HrInit() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG done, ULONGLONG total) override
    {
        calls.push_back(L"value " + std::to_wstring(done) + L"/" + std::to_wstring(total));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND, TBPFLAG flags) override
    {
        calls.push_back(L"state " + std::to_wstring(int(flags)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT *) override { return S_OK; }
};

int flashes = 0;
BOOL WINAPI RecordFlash(PFLASHWINFO info)
{
    // This exact pair flashes the taskbar button until the window comes to the foreground. Calls
    // with other flags, such as one that stops the flashing, are not counted.
    if (info->dwFlags == (FLASHW_TRAY | FLASHW_TIMERNOFG))
        ++flashes;
    return TRUE;
}

TEST(TaskbarButton, ShowsTheProgressPausesAndFlashesAtAStepAndClears)
{
    RecordingTaskbar taskbar;
    flashes = 0;
    // Neither recorder looks at the handle, so a made-up value is enough.
    HWND window = reinterpret_cast<HWND>(0x1234);
    // The button is given a pointer to the taskbar, which is declared first and so is destroyed
    // last.
    TaskbarButton button(window, &taskbar, RecordFlash);
    button.Show(true, 0.25, false);
    button.Show(true, 1.0, true);
    // The same call again: state and value are sent a second time, but the flash count must stay
    // at one.
    button.Show(true, 1.0, true);
    button.Show(false, 0, false);
    // The fraction is sent in thousandths, so 0.25 becomes 250/1000. Clearing sends a state
    // without a value.
    EXPECT_EQ(taskbar.calls,
        (std::vector<std::wstring> { L"state " + std::to_wstring(int(TBPF_NORMAL)),
            L"value 250/1000", L"state " + std::to_wstring(int(TBPF_PAUSED)), L"value 1000/1000",
            L"state " + std::to_wstring(int(TBPF_PAUSED)), L"value 1000/1000",
            L"state " + std::to_wstring(int(TBPF_NOPROGRESS)) }));
    // Asked for attention once per wait.
    EXPECT_EQ(flashes, 1);
    // Made anew by Explorer, the button shows the last state again.
    taskbar.calls.clear();
    // The last Show cleared the button, so a single state without a value is expected.
    button.Reapply();
    EXPECT_EQ(taskbar.calls,
        (std::vector<std::wstring> { L"state " + std::to_wstring(int(TBPF_NOPROGRESS)) }));
}

TEST(ToastXml, EscapesEveryTextAndOffersTheButtons)
{
    // The character \x01 is not allowed in XML 1.0 even when escaped, so it is missing from the
    // result, while &, < , > and quotes become entities. The third argument becomes the launch
    // attribute, and each pair becomes a button's content and arguments.
    EXPECT_EQ(ToastXml(L"Timer Complete", L"Tea & <cake> \"now\"\x01", L"default",
                  { { L"Start next", L"next" }, { L"Stop", L"stop" } }),
        L"<toast launch=\"default\"><visual><binding template=\"ToastGeneric\">"
        L"<text>Timer Complete</text><text>Tea &amp; &lt;cake&gt; &quot;now&quot;</text>"
        L"</binding></visual><actions><action content=\"Start next\" arguments=\"next\"/>"
        L"<action content=\"Stop\" arguments=\"stop\"/></actions></toast>");
    // Without buttons the whole actions element is left out, not written empty.
    EXPECT_EQ(ToastXml(L"T", L"B", L"default", {}).find(L"<actions>"), std::wstring::npos);
}

TEST(Version, SplitsTheBuildNumber)
{
    // The text is split at the plus sign. With no plus, or nothing after it, the brackets stay but
    // are empty.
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
    // Replaces the test program's file name with a step up, so C:\\b\\tests\\t.exe leads to
    // C:\\b\\tests\\..\\rudozu.exe. The program must already be built in that parent folder.
    exe = exe.substr(0, exe.find_last_of(L'\\')) + L"\\..\\rudozu.exe";
    // The literal has to change together with the version in the program's resource.
    EXPECT_EQ(ExecutableProductVersion(exe.c_str()), std::wstring(L"1.1.0+14"));
    // The test program has no version resource.
    EXPECT_EQ(ExecutableProductVersion(), std::nullopt);
}

std::vector<std::wstring> launched;
HINSTANCE WINAPI RecordShellExecute(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT)
{
    launched.push_back(std::wstring(verb) + L" " + file);
    // ShellExecute reports success with a value above 32, and 42 is one.
    return reinterpret_cast<HINSTANCE>(INT_PTR { 42 });
}

TEST(UrlLauncher, OpensHttpsUrlsOnly)
{
    launched.clear();
    const std::wstring page = L"https://rudozu.example/apps/rudozu/privacy-policy";
    EXPECT_TRUE(LaunchUrl(page, RecordShellExecute));
    // The scheme is matched without regard to case, but the URL is passed on as it was written.
    EXPECT_TRUE(LaunchUrl(L"HTTPS://rudozu.example/", RecordShellExecute));
    // Other schemes, plain paths, https without a host, an empty text, and URLs with a space or a
    // quote in or before them.
    for (const wchar_t *refused : { L"http://rudozu.example/", L"file:///C:/Windows/notepad.exe",
             L"C:\\Windows\\notepad.exe", L"https://", L"", L"https://a.example/ C:\\x.exe",
             L"https://a.example/\"x", L"javascript:alert(1)", L" https://a.example/" })
        EXPECT_FALSE(LaunchUrl(refused, RecordShellExecute)) << std::wstring(refused).size();
    // Also shows that no refused text reached the shell, since the two accepted URLs are the only
    // entries.
    EXPECT_EQ(
        launched, (std::vector<std::wstring> { L"open " + page, L"open HTTPS://rudozu.example/" }));
}

TEST(Appearance, ReadsTheAppThemeAndItsChanges)
{
    auto set = [](DWORD value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue, REG_DWORD,
            &value, sizeof value);
    };
    set(0);
    // The stored value asks about the light theme, so the answer is its opposite: 0 means dark, 1
    // means not dark.
    EXPECT_EQ(AppsUseDarkTheme(), true);
    set(1);
    EXPECT_EQ(AppsUseDarkTheme(), false);
    const wchar_t text[] = L"0";
    RegSetKeyValueW(
        HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue, REG_SZ, text, sizeof text);
    // A value of the wrong type gives no answer; the string "0" is not taken for the number 0. A
    // missing value, below, gives none either.
    EXPECT_EQ(AppsUseDarkTheme(), std::nullopt);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue);
    EXPECT_EQ(AppsUseDarkTheme(), std::nullopt);

    EXPECT_TRUE(IsThemeChangeMessage(WM_DWMCOLORIZATIONCOLORCHANGED, 0));
    EXPECT_TRUE(
        IsThemeChangeMessage(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(L"ImmersiveColorSet")));
    EXPECT_FALSE(IsThemeChangeMessage(WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(L"Environment")));
    // The message may come without a section name, so a null lParam has to be checked before it is
    // read as text.
    EXPECT_FALSE(IsThemeChangeMessage(WM_SETTINGCHANGE, 0));
}

} // namespace

namespace {

TEST(HandOver, TheRunningProgramReadsWhatASecondStartSent)
{
    const std::wstring payload = HandOverPayload(L"C:\\Users\\\u3042", { L"rudozu://import?data=x", L"" });
    // The length is given in bytes, as WM_COPYDATA counts it. It comes from size(), because a
    // payload contains null characters that would end a plain string search early.
    const auto read = ParseHandOver(payload.data(), DWORD(payload.size() * sizeof(wchar_t)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->folder, L"C:\\Users\\\u3042");
    // The empty last argument must survive, so that it stays distinct from the case of no
    // arguments below.
    EXPECT_EQ(read->arguments, (std::vector<std::wstring> { L"rudozu://import?data=x", L"" }));
    const std::wstring none = HandOverPayload(L"C:\\", {});
    EXPECT_TRUE(ParseHandOver(none.data(), DWORD(none.size() * sizeof(wchar_t)))->arguments.empty());
}

TEST(HandOver, RefusesWhatNoSecondStartSends)
{
    // Three characters, so six bytes are passed; the string's own terminator lies outside the
    // counted length.
    const std::wstring unterminated = L"C:\\";
    // Joined piece by piece, since a literal with a null inside would be cut there when made into
    // a string. The terminators are in place, and the fault is the high surrogate followed by x.
    const std::wstring loneSurrogate = std::wstring(L"C:\\") + L'\0' + wchar_t(0xD800) + L"x" + L'\0';
    // Two extra characters put the size above the limit even if the division rounds down.
    const std::vector<wchar_t> large(handOverMaximumBytes / sizeof(wchar_t) + 2, L'\0');
    EXPECT_FALSE(ParseHandOver(nullptr, 0));
    EXPECT_FALSE(ParseHandOver(unterminated.data(), DWORD(unterminated.size() * sizeof(wchar_t))));
    EXPECT_FALSE(ParseHandOver(L"C:\0", 3)); // an odd number of bytes
    EXPECT_FALSE(ParseHandOver(loneSurrogate.data(), DWORD(loneSurrogate.size() * sizeof(wchar_t))));
    EXPECT_FALSE(ParseHandOver(large.data(), DWORD(large.size() * sizeof(wchar_t))));
}

} // namespace
