#pragma once

// What a second start of the program sends to the running one: a
// WM_COPYDATA to its window with the second start's working folder and
// arguments. Qt-free, for the host that sends it and the application that
// reads it.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace rudozu::win32 {

// The WM_COPYDATA's dwData: "RDZ1".
inline constexpr ULONG_PTR handOverMessageId = 0x52445A31;
// The most a hand-over carries: a share link of the largest list fits many
// times over.
inline constexpr DWORD handOverMaximumBytes = 32 * 1024 * 1024;

// The payload: the sender's working folder (against which relative file
// names are read) and each argument, each text ended by a zero, in UTF-16.
[[nodiscard]] std::wstring HandOverPayload(
    const std::wstring &folder, const std::vector<std::wstring> &arguments);

struct HandOver
{
    std::wstring folder;
    std::vector<std::wstring> arguments;
};
// The sender's working folder and its arguments, when `bytes` is a payload
// of HandOverPayload's form and no larger than handOverMaximumBytes.
[[nodiscard]] std::optional<HandOver> ParseHandOver(const void *bytes, DWORD size);

// Whether `window` belongs to a process of the executable that this process
// runs: a second start of the program, not another program.
[[nodiscard]] bool IsWindowOfThisProgram(HWND window);

} // namespace rudozu::win32
