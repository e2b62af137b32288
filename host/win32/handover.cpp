/*
 * Passes a second start's working folder and arguments to the running program as one WM_COPYDATA
 * message. HandOverToRunningInstance builds the payload once, then looks for a host window of
 * another process and sends to it, again and again until it gets an answer or the time is up. The
 * sender window lives through the whole loop, since its handle goes with each message.
 */
#include "handover.h"

#include "handovermessage.h"

#include "win32window.h"

#include <shellapi.h>

namespace rudozu::win32 {

namespace {

// The sender's identity for the receiver, which checks that it is this
// program: a message-only window of this process.
class SenderWindow
{
public:
    SenderWindow()
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RUDOZU_HAND_OVER";
        // The result is not checked: a second registration in one process fails, but the class
        // from the first is still there for CreateWindowExW.
        RegisterClassExW(&windowClass);
        handle = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
            nullptr, windowClass.hInstance, nullptr);
    }
    ~SenderWindow()
    {
        if (handle)
            DestroyWindow(handle);
    }
    SenderWindow(const SenderWindow &) = delete;
    SenderWindow &operator=(const SenderWindow &) = delete;

    HWND handle = nullptr;
};

HWND RunningInstanceWindow()
{
    const DWORD self = GetCurrentProcessId();
    for (HWND window = FindWindowExW(nullptr, nullptr, hostWindowClassName, nullptr); window;
         window = FindWindowExW(nullptr, window, hostWindowClassName, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // Windows of the same class in this process are passed over, so a program never hands over
        // to itself.
        if (owner != self)
            return window;
    }
    return nullptr;
}

std::wstring WorkingFolder()
{
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
    // A buffer that is too small yields the size needed with the terminator, one that fits yields
    // the length without it. A folder of 300 characters first gives 301, then 300 after the
    // resize.
    if (length >= folder.size()) {
        folder.resize(length);
        length = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
    }
    // A failed call, or a folder that outgrew the second buffer, ends as an empty text.
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

} // namespace

bool HandOverToRunningInstance(const std::vector<std::wstring> &arguments, DWORD timeoutMs)
{
    const std::wstring payload = HandOverPayload(WorkingFolder(), arguments);
    if (payload.size() * sizeof(wchar_t) > handOverMaximumBytes)
        return false;
    SenderWindow sender;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // The running program may still be making its window.
    for (;;) {
        if (HWND target = RunningInstanceWindow()) {
            DWORD owner = 0;
            GetWindowThreadProcessId(target, &owner);
            // This start was the user's last input: it may bring the running
            // program to the front.
            AllowSetForegroundWindow(owner);
            COPYDATASTRUCT data {};
            data.dwData = handOverMessageId;
            data.cbData = DWORD(payload.size() * sizeof(wchar_t));
            data.lpData = const_cast<wchar_t *>(payload.data());
            DWORD_PTR taken = FALSE;
            const ULONGLONG now = GetTickCount64();
            // The wait is what is left of the timeout: with 10000 ms, a window found after 3000 ms
            // gets 7000. A window found just past the deadline still gets one second.
            const UINT wait = now < deadline ? UINT(deadline - now) : 1000;
            // An answer is final; no answer (hung, or gone meanwhile) is tried again.
            if (SendMessageTimeoutW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(sender.handle),
                    reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, wait, &taken))
                return taken == TRUE;
        }
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(100);
    }
}

std::vector<std::wstring> CommandLineArguments(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    // Skips the program path; with a count of zero the range is empty.
    std::vector<std::wstring> result(arguments + (count > 0 ? 1 : 0), arguments + count);
    LocalFree(arguments);
    return result;
}

} // namespace rudozu::win32
