#include "themesetting.h"

#include <windows.h>

namespace rudozu::win32 {

std::optional<bool> AppsUseDarkTheme()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    // RRF_RT_REG_DWORD rejects every other type, and a DWORD of another size.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, personalizeKey, appsUseLightThemeValue,
        RRF_RT_REG_DWORD | RRF_NOEXPAND, nullptr, &value, &size);
    if (status != ERROR_SUCCESS || size != sizeof value)
        return std::nullopt;
    return value == 0;
}

} // namespace rudozu::win32
