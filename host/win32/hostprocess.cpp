#include "hostprocess.h"

#include "commandline.h"
#include "enginewindow.h"
#include "handover.h"

#include <windows.h>

#include <objbase.h>
#include <shobjidl.h>

#include <cstdio>

namespace rudozu::win32 {

namespace {

// The folder of the running executable, with a backslash at its end; empty
// when the system cannot tell.
std::wstring ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.rfind(L'\\') + 1);
}

// The data folder beside the executable, whatever the working folder is (a
// shortcut, the shell opening a link, another program starting this one).
EngineStartConfig StartConfig(const std::wstring &dataFolder)
{
    EngineStartConfig config;
    config.assetsPath = dataFolder + L"\\qml";
    config.icuDataPath = dataFolder + L"\\icudtl.dat";
    config.aotLibraryPath = dataFolder + L"\\app.so";
    return config;
}

} // namespace

int RunHostProcess()
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, singleInstanceMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        // The running program takes this start's links and files, and comes
        // to the front; it checks them as it checks its own command line.
        if (!HandOverToRunningInstance(CommandLineArguments(GetCommandLineW()), 10000)) {
            AttachOrCreateConsole();
            std::fputs("rudozu: Rudozu is already running, but its window did not answer; "
                       "nothing was handed over to it (paste the link into it with Ctrl+V, or "
                       "import the file there)\n",
                stderr);
        }
        return 0;
    }

    AttachOrCreateConsole();
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The id of the Start-menu shortcut: the taskbar groups the window under
    // it, and toasts are the program's.
    SetCurrentProcessExplicitAppUserModelID(RUDOZU_WINDOWS_AUMID_W);

    EngineStartConfig config = StartConfig(ExecutableFolder() + L"data");
    config.entrypointArguments = CommandLineArgumentsUtf8();

    int exitCode = 0;
    {
        EngineWindow window(config);
        if (!window.OpenWindow(L"rudozu", Point { 10, 10 }, Size { 1280, 720 })) {
            exitCode = 1;
        } else {
            window.SetQuitWhenClosed(true);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    // After a failed start the system releases the mutex with the process.
    if (exitCode == 0) {
        CoUninitialize();
        if (mutex)
            CloseHandle(mutex);
    }
    return exitCode;
}

} // namespace rudozu::win32
