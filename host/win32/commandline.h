#pragma once

// The process's console and its command line as UTF-8.

#include <string>
#include <vector>

namespace rudozu::win32 {

// Attaches to the parent's console; failing that, under a debugger, opens a
// console of its own and points the standard streams at it.
void AttachOrCreateConsole();

// The UTF-8 form of a zero-terminated UTF-16 text; empty when there is none or
// it is not valid UTF-16 (an unpaired surrogate).
[[nodiscard]] std::string WideToUtf8(const wchar_t *text);

// The process's arguments without the program path, each as UTF-8; an
// argument that cannot be converted becomes an empty text in its place.
[[nodiscard]] std::vector<std::string> CommandLineArgumentsUtf8();
// The same for a given command line, split as the Windows shell splits it.
[[nodiscard]] std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine);

} // namespace rudozu::win32
