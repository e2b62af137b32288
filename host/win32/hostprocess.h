#pragma once

namespace rudozu::win32 {

inline constexpr const wchar_t *singleInstanceMutexName = L"Global\\Rudozu";

// Runs the program: one instance at a time, the main window and its message
// loop. Returns the exit code.
int RunHostProcess();

} // namespace rudozu::win32
