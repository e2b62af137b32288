/*
 * Gives the process a console for its output and turns its UTF-16 command line into UTF-8
 * arguments. The console part stands apart from the text part. The overload without parameters
 * passes the process's own command line to the other one, which splits it and sends each argument
 * through WideToUtf8().
 */
#include "commandline.h"

#include "engineview.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <io.h>

namespace rudozu::win32 {

void AttachOrCreateConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!IsDebuggerPresent() || !AllocConsole())
        return;
    FILE *stream = nullptr;
    if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // The engine can pick up the new streams only after they have been reopened, so this comes
    // last.
    std::ios::sync_with_stdio();
    EngineResyncOutputStreams();
}

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int sizeWithTerminator = WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    // A length of -1 makes the count include the terminator: "abc" gives 4 and a size of 3, an
    // empty text gives 1 and a size of 0.
    const int size = sizeWithTerminator - 1;
    if (sizeWithTerminator == 0 || size <= 0)
        return {};
    // Room for the terminator that the conversion writes, dropped after.
    std::string utf8(static_cast<size_t>(sizeWithTerminator), '\0');
    const int converted = WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8.data(), sizeWithTerminator, nullptr, nullptr);
    if (converted == 0)
        return {};
    utf8.resize(static_cast<size_t>(size));
    return utf8;
}

std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    // The count includes the program path. Without the test, a count of 0 would turn -1 into a
    // huge size_t.
    result.reserve(count > 1 ? static_cast<size_t>(count - 1) : 0);
    for (int i = 1; i < count; ++i)
        result.push_back(WideToUtf8(arguments[i]));
    // The array and its strings are one allocation, so a single call frees both.
    LocalFree(arguments);
    return result;
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    return CommandLineArgumentsUtf8(GetCommandLineW());
}

} // namespace rudozu::win32
