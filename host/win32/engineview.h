#pragma once

// The Win32 host's view of the UI engine: the operations the host window
// needs, with no toolkit types in them. The product binds them to the Qt
// adapter; the tests bind them to a small GDI stand-in. Both are chosen at
// link time.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rudozu::win32 {

struct EngineStartConfig
{
    std::wstring assetsPath; // the engine's asset folder
    std::wstring icuDataPath;
    std::wstring aotLibraryPath; // the application library
    std::string entrypoint; // empty: the application's default entry point
    std::vector<std::string> entrypointArguments; // UTF-8, in order
};

// Engine-defined; the host only passes it from the engine to a plug-in.
class PluginRegistrar;

// A running engine with its view, sized in physical pixels.
class ViewController
{
public:
    virtual ~ViewController() = default;

    [[nodiscard]] virtual bool HasEngine() const = 0;
    // The native window of the view, or none.
    [[nodiscard]] virtual HWND ViewWindow() const = 0;
    // Offers a message of the top-level window; a value means the engine
    // handled it and that is the result.
    [[nodiscard]] virtual std::optional<LRESULT> HandleTopLevelWindowProc(
        HWND window, UINT message, WPARAM wparam, LPARAM lparam)
        = 0;
    // Called once, after the next frame has been drawn.
    virtual void SetNextFrameCallback(std::function<void()> callback) = 0;
    virtual void ForceRedraw() = 0;
    virtual void ReloadSystemFonts() = 0;
    [[nodiscard]] virtual PluginRegistrar *RegistrarForPlugin(const char *name) = 0;
};

// Starts an engine and its view, a child window of `parent` (which the host
// then attaches as its content); none when either cannot be created (the
// engine writes the reason to standard error).
[[nodiscard]] std::unique_ptr<ViewController> CreateViewController(
    const EngineStartConfig &config, HWND parent, int width, int height);
[[nodiscard]] UINT EngineDpiForMonitor(HMONITOR monitor);
// Points the engine's own output streams at the process's standard streams.
void EngineResyncOutputStreams();

// The native plug-ins, each with its registration name.
inline constexpr const char *appLinksPluginName = "AppLinksPlugin";
inline constexpr const char *audioPlaybackPluginName = "AudioPlaybackPlugin";
inline constexpr const char *urlLauncherPluginName = "UrlLauncherPlugin";
void RegisterAppLinksPlugin(PluginRegistrar *registrar);
void RegisterAudioPlaybackPlugin(PluginRegistrar *registrar);
void RegisterUrlLauncherPlugin(PluginRegistrar *registrar);

} // namespace rudozu::win32
