/*
 * Joins the engine's view to the top-level window. AfterCreate builds the view controller once the
 * native window exists, registers the plug-ins, attaches the view and arranges the first showing.
 * From then on HandleMessage offers each message to the engine before the base class sees it,
 * until BeforeDestroy lets the controller go. These methods share viewController, which is null
 * outside that span.
 */
#include "enginewindow.h"

#include "dwmattributes.h"

namespace rudozu::win32 {

namespace {

void RegisterNativePlugins(ViewController &controller)
{
    RegisterAppLinksPlugin(controller.RegistrarForPlugin(appLinksPluginName));
    RegisterAudioPlaybackPlugin(controller.RegistrarForPlugin(audioPlaybackPluginName));
    RegisterUrlLauncherPlugin(controller.RegistrarForPlugin(urlLauncherPluginName));
}

} // namespace

EngineWindow::EngineWindow(const EngineStartConfig &config)
    : startConfig(config)
{ }

EngineWindow::~EngineWindow()
{
    viewController.reset();
}

bool EngineWindow::AfterCreate()
{
    if (!Win32Window::AfterCreate())
        return false;

    const RECT frame = ClientRect();
    viewController.reset();
    viewController = CreateViewController(
        startConfig, WindowHandle(), frame.right - frame.left, frame.bottom - frame.top);
    // A controller without an engine or without a native view counts as a failure too; the window
    // then stays hidden and without content.
    if (!viewController || !viewController->HasEngine() || !viewController->ViewWindow())
        return false;

    RegisterNativePlugins(*viewController);
    AttachContent(viewController->ViewWindow());

    // A view inside a hidden window never draws, so the window is shown at
    // once but cloaked, and uncloaked when the first frame is on screen.
    HWND window = WindowHandle();
    SetWindowBoolAttribute(window, dwmCloak, true);
    ShowNormal();
    viewController->SetNextFrameCallback([window] {
        SetWindowBoolAttribute(window, dwmCloak, false);
        ShowWindow(window, SW_SHOWNORMAL);
    });
    viewController->ForceRedraw();
    return true;
}

void EngineWindow::BeforeDestroy()
{
    if (viewController) {
        // The member is already empty while the engine is torn down, so messages that arrive
        // meanwhile skip the engine in HandleMessage.
        auto controller = std::move(viewController);
        controller.reset();
    }
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (viewController) {
        if (const auto result
            = viewController->HandleTopLevelWindowProc(window, message, wparam, lparam))
            return *result;
    }
    // Reached only when the engine gave no result for the message.
    if (message == WM_FONTCHANGE && viewController && viewController->HasEngine())
        viewController->ReloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

} // namespace rudozu::win32
