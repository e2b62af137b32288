/*
 * Packs a folder and arguments into one zero-separated block of UTF-16, unpacks such a block on
 * the receiving side, and tells whether a window's process runs the same executable as this one.
 * Unpacking takes nothing on trust: size, final zero and surrogate pairs are checked, and one bad
 * text rejects the whole block.
 */
#include "handovermessage.h"

namespace rudozu::win32 {

namespace {

// UTF-16 with every surrogate in its pair.
bool IsUtf16(const std::wstring &text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Skips the low half just checked, which would otherwise count as unpaired on the next
            // round.
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::wstring ImagePath(HANDLE process)
{
    std::wstring path(32768, L'\0');
    DWORD length = DWORD(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length))
        return {};
    path.resize(length);
    return path;
}

} // namespace

std::wstring HandOverPayload(const std::wstring &folder, const std::vector<std::wstring> &arguments)
{
    std::wstring payload = folder;
    payload.push_back(L'\0');
    for (const std::wstring &argument : arguments) {
        payload += argument;
        payload.push_back(L'\0');
    }
    return payload;
}

std::optional<HandOver> ParseHandOver(const void *bytes, DWORD size)
{
    if (!bytes || size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0
        || size > handOverMaximumBytes)
        return std::nullopt;
    const auto *text = static_cast<const wchar_t *>(bytes);
    const size_t length = size / sizeof(wchar_t);
    // This last zero is what stops the inner scan below from running past the block. It also
    // guarantees at least one part, so front() is valid: a lone zero gives an empty folder and no
    // arguments.
    if (text[length - 1] != L'\0')
        return std::nullopt;
    std::vector<std::wstring> parts;
    for (size_t start = 0; start < length;) {
        size_t end = start;
        while (text[end] != L'\0')
            ++end;
        parts.emplace_back(text + start, end - start);
        if (!IsUtf16(parts.back()))
            return std::nullopt;
        start = end + 1;
    }
    HandOver handOver { parts.front(), {} };
    handOver.arguments.assign(parts.begin() + 1, parts.end());
    return handOver;
}

bool IsWindowOfThisProgram(HWND window)
{
    DWORD owner = 0;
    if (!window || !GetWindowThreadProcessId(window, &owner) || owner == 0)
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner);
    if (!process)
        return false;
    const std::wstring theirs = ImagePath(process);
    CloseHandle(process);
    const std::wstring ours = ImagePath(GetCurrentProcess());
    // An unreadable path is empty and so never matches. The comparison ignores case, as Windows
    // file names do.
    return !ours.empty()
        && CompareStringOrdinal(theirs.c_str(), int(theirs.size()), ours.c_str(), int(ours.size()),
               TRUE)
        == CSTR_EQUAL;
}

} // namespace rudozu::win32
