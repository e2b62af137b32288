#pragma once

// Desktop-window-manager attributes the host sets. The call goes through a
// replaceable pointer so that tests can observe attributes that Wine accepts
// and ignores.

#include <windows.h>

namespace rudozu::win32 {

inline constexpr DWORD dwmUseImmersiveDarkMode = 20;
inline constexpr DWORD dwmCloak = 13;

using SetWindowAttributeFunction = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);

// DwmSetWindowAttribute unless replaced.
SetWindowAttributeFunction &SetWindowAttributeHook();

inline HRESULT SetWindowBoolAttribute(HWND window, DWORD attribute, bool value)
{
    const BOOL flag = value ? TRUE : FALSE;
    return SetWindowAttributeHook()(window, attribute, &flag, sizeof flag);
}

} // namespace rudozu::win32
