#pragma once

// The main window: hosts the UI engine's view and shows itself once the
// engine has drawn its first frame.

#include "engineview.h"
#include "win32window.h"

#include <memory>

namespace rudozu::win32 {

class EngineWindow : public Win32Window
{
public:
    explicit EngineWindow(const EngineStartConfig &config);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    EngineStartConfig startConfig;
    std::unique_ptr<ViewController> viewController;
};

} // namespace rudozu::win32
