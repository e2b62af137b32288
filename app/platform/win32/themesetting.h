#pragma once

// The user's choice between light and dark applications, as Windows stores it.

#include <optional>

namespace rudozu::win32 {

inline constexpr const wchar_t *personalizeKey
    = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const wchar_t *appsUseLightThemeValue = L"AppsUseLightTheme";

// True when HKCU's "AppsUseLightTheme" is the DWORD 0, false for any other
// DWORD; none when the key or value is missing or of another type or size.
[[nodiscard]] std::optional<bool> AppsUseDarkTheme();

} // namespace rudozu::win32
