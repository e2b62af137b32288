// The program as a process, with the stand-in engine: one instance at a time,
// the command line as the engine receives it, and the exit codes.

#include "commandline.h"
#include "win32window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Drops the last backslash and the file name from the running test's own path, then goes up one
// folder. With the test at C:\b\tests\t.exe, the folder is C:\b\tests and the result for
// rudozu.exe is C:\b\tests\..\rudozu.exe.
std::wstring BesideTests(const wchar_t *name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\'));
    return folder + L"\\..\\" + name;
}

std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // The bytes must be read as unsigned: where char is signed, 0xE6 would be negative and would
    // index in front of the table. As unsigned it gives 'e' (0xE6 >> 4 = 14) and then '6'.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// One run of rudozu.exe, telling the stand-in how to behave and where to
// record what it sees.
class Program
{
public:
    // Both variables are set in the test process itself, and the child inherits them because
    // CreateProcessW gets a null environment. They stay set afterwards, so each new Program
    // overwrites them, while a copy already running keeps the values it started with.
    Program(const std::wstring &arguments, const wchar_t *mode, const std::wstring &recordName)
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        recordPath = std::wstring(folder) + recordName;
        // A record left by an earlier run could already hold a "frame" line, and WaitForFrame
        // would then return before the new process had drawn.
        DeleteFileW(recordPath.c_str());
        SetEnvironmentVariableW(L"RUDOZU_STANDIN", mode);
        SetEnvironmentVariableW(L"RUDOZU_STANDIN_RECORD", recordPath.c_str());
        // The path is quoted because its folders may contain spaces. The string is a local,
        // non-const buffer since CreateProcessW may write into the command line it is given.
        std::wstring commandLine = L"\"" + BesideTests(L"rudozu.exe") + L"\" " + arguments;
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            nullptr, &startup, &process);
        startTime = std::chrono::steady_clock::now();
    }

    // Ends a copy that still runs, for instance after a failed ASSERT left the test early, so it
    // doesn't linger as the running instance when the next test starts. If the start failed there
    // are no handles to wait for or close.
    ~Program()
    {
        if (!started)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // The exit code, or none when it still runs after `limit`.
    std::optional<DWORD> Wait(std::chrono::milliseconds limit) const
    {
        // A limit of 0ms only polls, which the tests use to ask whether the process is alive. A
        // failed wait gives the same empty result as a timeout.
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(limit.count()))
            != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        // Asked only once the process has ended, since a running process would report STILL_ACTIVE
        // (259) as if it were an exit code.
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // Opens the file afresh on each call, so a growing record can be polled. A file that doesn't
    // exist gives an empty list, just as an empty one does.
    [[nodiscard]] std::vector<std::string> Record() const
    {
        std::ifstream file(recordPath.c_str(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Rereads the whole record about every 20 ms until one line is exactly "frame". A limit of
    // zero returns false without reading.
    [[nodiscard]] bool WaitForFrame(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            for (const auto &line : Record())
                if (line == "frame")
                    return true;
            Sleep(20);
        }
        return false;
    }

    [[nodiscard]] std::vector<std::string> ArgumentLines() const
    {
        std::vector<std::string> arguments;
        // Searching backwards from position 0 tests only the start of the line. "arg 6c617374"
        // yields "6c617374", and a bare "arg " yields an empty string, so empty arguments keep
        // their place in the list.
        for (const auto &line : Record())
            if (line.rfind("arg ", 0) == 0)
                arguments.push_back(line.substr(4));
        return arguments;
    }

    [[nodiscard]] HWND Window() const
    {
        // Passing the previous match back in continues the search behind it. Two copies would have
        // the same class and title, so the process id decides whose window it is. Hidden windows
        // are found too.
        HWND window = nullptr;
        while ((window
            = FindWindowExW(nullptr, window, rudozu::win32::hostWindowClassName, L"rudozu"))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == process.dwProcessId)
                return window;
        }
        return nullptr;
    }

    bool started = false;
    PROCESS_INFORMATION process {};
    std::wstring recordPath;
    std::chrono::steady_clock::time_point startTime;
};

TEST(HostProcess, ArgumentsReachTheEngineAsUtf8)
{
    Program program(L"\"\u65e5\u672c\u8a9e \u30c6\u30ad\u30b9\u30c8\" plain \xD800 \"\" last", L"",
        L"rudozu-args.txt");
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.WaitForFrame(10s));
    // Five arguments are expected. The quoted one keeps its space, the lone surrogate \xD800 has
    // no UTF-8 form and arrives empty, and the "" after it is empty as well. The first character,
    // U+65E5, is E6 97 A5 in UTF-8 and so is recorded as e697a5.
    EXPECT_EQ(program.ArgumentLines(),
        (std::vector<std::string> { Hex("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
                                        "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"),
            Hex("plain"), "", "", Hex("last") }));

    HWND window = program.Window();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(10s), 0u);
}

TEST(HostProcess, WithoutArgumentsTheEngineGetsNone)
{
    Program program(L"", L"", L"rudozu-none.txt");
    // The frame line proves that the record is being written, so the empty argument list below
    // can't come from a missing file.
    ASSERT_TRUE(program.WaitForFrame(10s));
    EXPECT_TRUE(program.ArgumentLines().empty());
    PostMessageW(program.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(10s), 0u);
}

TEST(HostProcess, SecondCopyEndsAtOnceAndLeavesTheFirstAlone)
{
    Program first(L"first", L"", L"rudozu-first.txt");
    ASSERT_TRUE(first.WaitForFrame(10s));
    HWND window = first.Window();
    ASSERT_NE(window, nullptr);
    RECT before {};
    GetWindowRect(window, &before);

    // Started only after the first copy has drawn. It gets its own record file, so whatever its
    // engine did would not mix with the first copy's lines.
    Program second(L"second", L"", L"rudozu-second.txt");
    const auto code = second.Wait(5s);
    const auto elapsed = std::chrono::steady_clock::now() - second.startTime;
    EXPECT_EQ(code, 0u);
    std::cout << "second copy ended after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
    EXPECT_TRUE(second.Record().empty()) << "the second copy started an engine";
    EXPECT_EQ(second.Window(), nullptr);

    RECT after {};
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(first.ArgumentLines(), (std::vector<std::string> { Hex("first") }));
    // A zero wait returns no code as long as the first copy is still running.
    EXPECT_EQ(first.Wait(0ms), std::nullopt) << "the first copy ended";

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.Wait(10s), 0u);
}

TEST(HostProcess, EndsWithOneWhenTheEngineCannotStart)
{
    // Both modes must end the process by itself with code 1. Nobody posts WM_CLOSE here, so a copy
    // that kept running would fail the wait after 10 seconds.
    for (const wchar_t *mode : { L"fail", L"noview" }) {
        Program program(L"", mode, L"rudozu-fail.txt");
        EXPECT_EQ(program.Wait(10s), 1u) << mode;
        for (const auto &line : program.Record())
            EXPECT_NE(line, "frame");
    }
    // Nothing is left holding the instance: the next start runs.
    Program next(L"", L"", L"rudozu-next.txt");
    ASSERT_TRUE(next.WaitForFrame(10s));
    PostMessageW(next.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(next.Wait(10s), 0u);
}

TEST(HostProcess, KeepsRunningWhileTheEngineNeverDraws)
{
    Program program(L"", L"nodraw", L"rudozu-nodraw.txt");
    // No frame will come to wait for, so a fixed pause gives the process time to open its window,
    // or to end wrongly. Window() still finds it, shown or not.
    Sleep(1500);
    EXPECT_EQ(program.Wait(0ms), std::nullopt);
    for (const auto &line : program.Record())
        EXPECT_NE(line, "frame");
    ASSERT_NE(program.Window(), nullptr);
    PostMessageW(program.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(10s), 0u);
}

} // namespace
