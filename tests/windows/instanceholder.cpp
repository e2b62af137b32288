// Holds the program's single-instance mutex and shows no window, as a
// Rudozu that does not answer would: the installer's tests start it to see
// the installer stop instead of replacing a running program. It says
// "holding" on its standard output, then waits until it is ended.
#include "hostprocess.h"

#include <windows.h>

#include <cstdio>

int wmain()
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, rudozu::win32::singleInstanceMutexName);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return 1;
    std::puts("holding");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
