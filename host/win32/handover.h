#pragma once

// A second start of the program hands its command line to the running one
// (handovermessage.h) and lets it come to the front.

#include <windows.h>

#include <string>
#include <vector>

namespace rudozu::win32 {

// Sends `arguments` to the running program's window, waiting up to
// `timeoutMs` for the window to be there and to take them. False when no
// window took them.
bool HandOverToRunningInstance(const std::vector<std::wstring> &arguments, DWORD timeoutMs);

// The process's arguments without the program path, as the shell split them.
[[nodiscard]] std::vector<std::wstring> CommandLineArguments(const wchar_t *commandLine);

} // namespace rudozu::win32
