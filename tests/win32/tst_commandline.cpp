// The command line as the application receives it: split by the shell's
// rules, converted strictly to UTF-8, program path dropped.

#include "commandline.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rudozu::win32::CommandLineArgumentsUtf8;
using rudozu::win32::WideToUtf8;

namespace {

using Arguments = std::vector<std::string>;

std::string Utf8(const char8_t *text)
{
    return reinterpret_cast<const char *>(text);
}

// What CommandLineToArgvW itself makes of a command line, program path dropped,
// converted without our strictness. Only used for valid UTF-16.
Arguments ShellSplit(const std::wstring &commandLine)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine.c_str(), &count);
    Arguments result;
    for (int i = 1; i < count; ++i) {
        const int size
            = WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, text.data(), size, nullptr, nullptr);
        text.resize(static_cast<size_t>(size - 1));
        result.push_back(text);
    }
    LocalFree(arguments);
    return result;
}

} // namespace

TEST(WideToUtf8, ConvertsStrictly)
{
    EXPECT_EQ(WideToUtf8(nullptr), "");
    EXPECT_EQ(WideToUtf8(L""), "");
    EXPECT_EQ(WideToUtf8(L"abc"), "abc");
    EXPECT_EQ(WideToUtf8(L"\u65e5\u672c\u8a9e"), Utf8(u8"日本語"));
    EXPECT_EQ(WideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80"); // a surrogate pair
    // Unpaired surrogates: alone, leading, trailing, reversed pair.
    EXPECT_EQ(WideToUtf8(L"\xD800"), "");
    EXPECT_EQ(WideToUtf8(L"a\xDC00"), "");
    EXPECT_EQ(WideToUtf8(L"\xD83D"
                         L"b"),
        "");
    EXPECT_EQ(WideToUtf8(L"\xDE00\xD83D"), "");
}

// Each row: a command line after the program path, and the arguments the
// Windows shell makes of it.
struct SplitCase
{
    const wchar_t *commandLine;
    Arguments expected;
};

class ShellSplitting : public testing::TestWithParam<SplitCase>
{
};

TEST_P(ShellSplitting, MatchesTheShell)
{
    const std::wstring commandLine
        = std::wstring(L"C:\\rudozu\\rudozu.exe ") + GetParam().commandLine;
    const Arguments arguments = CommandLineArgumentsUtf8(commandLine.c_str());
    EXPECT_EQ(arguments, GetParam().expected);
    EXPECT_EQ(arguments, ShellSplit(commandLine));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellSplitting,
    testing::Values(SplitCase { L"", {} }, SplitCase { L"   ", {} },
        SplitCase { L"a b  c", { "a", "b", "c" } }, SplitCase { L"\"a b\" c", { "a b", "c" } },
        SplitCase { L"\"\"", { "" } }, SplitCase { L"a \"\" b", { "a", "", "b" } },
        SplitCase { L"\"unbalanced quote", { "unbalanced quote" } },
        SplitCase { L"a\"b c\"d", { "ab cd" } },
        // Backslashes are literal unless they precede a quote.
        SplitCase { L"C:\\path\\ x\\\\y", { "C:\\path\\", "x\\\\y" } },
        SplitCase { L"a\\\"b", { "a\"b" } }, SplitCase { L"a\\\\\"b c\"", { "a\\b c" } },
        SplitCase { L"a\\\\\\\"b", { "a\\\"b" } }, SplitCase { L"\"a\\\\\"", { "a\\" } },
        // Inside quotes, a doubled quote gives a literal one.
        SplitCase { L"\"a\"\"b\"", { "a\"b" } },
        SplitCase { L"\tq\u00e9\t\u65e5\u672c", { Utf8(u8"qé"), Utf8(u8"日本") } }));

TEST(CommandLineArgumentsUtf8, KeepsPositionOfInvalidArgument)
{
    const std::wstring commandLine = L"rudozu.exe first \xD800 \"x\xDC00y\" last";
    EXPECT_EQ(
        CommandLineArgumentsUtf8(commandLine.c_str()), (Arguments { "first", "", "", "last" }));
}

TEST(CommandLineArgumentsUtf8, NeverReturnsTheProgramPath)
{
    EXPECT_TRUE(CommandLineArgumentsUtf8(L"\"C:\\Program Files\\rudozu.exe\"").empty());
    EXPECT_TRUE(CommandLineArgumentsUtf8(L"rudozu.exe").empty());
    // An empty command line gives the shell's idea of the program path only.
    EXPECT_TRUE(CommandLineArgumentsUtf8(L"").empty());
}

TEST(CommandLineArgumentsUtf8, SplitsThousandsOfArguments)
{
    std::wstring commandLine = L"rudozu.exe";
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i)
        commandLine += L" \"arg " + std::to_wstring(i) + L"\"";
    const Arguments arguments = CommandLineArgumentsUtf8(commandLine.c_str());
    ASSERT_EQ(arguments.size(), size_t { count });
    EXPECT_EQ(arguments.front(), "arg 0");
    EXPECT_EQ(arguments.back(), "arg 19999");
}

TEST(CommandLineArgumentsUtf8, ReadsThisProcess)
{
    // The test runner is started without arguments beyond its own flags.
    for (const auto &argument : CommandLineArgumentsUtf8())
        EXPECT_EQ(argument.rfind("--gtest", 0), 0u) << argument;
}
