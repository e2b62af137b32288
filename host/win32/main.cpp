// The Windows executable. The command line is read again in full and the
// window shows itself on the first frame, so wWinMain's own arguments go unused.

#include "hostprocess.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return rudozu::win32::RunHostProcess();
}
