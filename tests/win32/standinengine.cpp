/*
 * Stands in for the engine with a plain child window, so the host's window code can run in tests.
 * CreateViewController notes what it was given in the shared record and builds a controller, whose
 * window procedure passes paint messages to Paint, which counts frames and runs the pending
 * next-frame callback. Code in the same process sets behaviour() before creating a controller and
 * reads record() afterwards. A separately started program is steered by environment variables and
 * reports through a file.
 */
#include "standinengine.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <cstdlib>

namespace rudozu::win32 {

class PluginRegistrar
{
public:
    std::string name;
};

namespace standin {

namespace {

constexpr const wchar_t *viewClassName = L"RudozuStandInView";

// Empty means no lines are written. Reset() leaves it alone.
std::wstring recordFile;

void AppendToRecordFile(const std::string &line)
{
    if (recordFile.empty())
        return;
    // Opening and closing for each line gets it out of the process at once, and binary mode keeps
    // "\n" from becoming "\r\n". If the file can't be opened, the line is dropped.
    if (FILE *file = _wfopen(recordFile.c_str(), L"ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned matters: as a negative char, 0xC3 would index before the table. Here it gives "c3".
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

class StandInController;

LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam);

class StandInController final : public ViewController
{
public:
    StandInController(int width, int height)
    {
        // Registered once per process; after a failure the flag stays false, so the next
        // controller tries again.
        static bool classRegistered = false;
        if (!classRegistered) {
            WNDCLASSEXW windowClass {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = ViewProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = viewClassName;
            classRegistered = RegisterClassExW(&windowClass) != 0;
        }
        if (behaviour().noView)
            return;
        // Parked under the message-only window until the host adopts it.
        view = CreateWindowExW(0, viewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
            HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    }

    ~StandInController() override
    {
        // Noted before the window is destroyed here, so the flag tells whether the host's parent
        // window had already taken the view down with it.
        ++record().controllersDestroyed;
        record().viewAliveAtDestruction = view && IsWindow(view);
        if (view) {
            // Detached first, so messages sent during DestroyWindow no longer reach this
            // half-destroyed object.
            SetWindowLongPtrW(view, GWLP_USERDATA, 0);
            DestroyWindow(view);
        }
    }

    [[nodiscard]] bool HasEngine() const override { return true; }
    [[nodiscard]] HWND ViewWindow() const override { return view; }

    [[nodiscard]] std::optional<LRESULT> HandleTopLevelWindowProc(
        HWND, UINT message, WPARAM, LPARAM) override
    {
        record().offeredMessages.push_back(message);
        // Zero stands for "handle nothing", so message 0 itself can't be claimed.
        if (behaviour().handledMessage != 0 && message == behaviour().handledMessage)
            return behaviour().handledResult;
        return std::nullopt;
    }

    void SetNextFrameCallback(std::function<void()> callback) override
    {
        nextFrame = std::move(callback);
    }

    void ForceRedraw() override
    {
        // InvalidateRect with a null window would redraw every window on the desktop.
        if (view)
            InvalidateRect(view, nullptr, FALSE);
    }

    void ReloadSystemFonts() override { ++record().fontReloads; }

    [[nodiscard]] PluginRegistrar *RegistrarForPlugin(const char *name) override
    {
        // Held by pointer so that registrars handed out earlier stay valid when the vector grows;
        // they live as long as the controller.
        registrars.push_back(std::make_unique<PluginRegistrar>());
        registrars.back()->name = name;
        return registrars.back().get();
    }

    void Paint()
    {
        PAINTSTRUCT paint;
        // Needed even when nothing is drawn: without BeginPaint the area stays invalid and
        // WM_PAINT keeps coming.
        HDC dc = BeginPaint(view, &paint);
        if (!behaviour().neverDraw) {
            HBRUSH brush = CreateSolidBrush(RGB(0x30, 0x60, 0x90));
            RECT client;
            GetClientRect(view, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(view, &paint);
        if (behaviour().neverDraw)
            return;
        if (++record().frames == 1)
            AppendToRecordFile("frame");
        if (nextFrame) {
            // The slot is emptied before the call, so each callback runs once and may itself set
            // the next one.
            auto callback = std::move(nextFrame);
            nextFrame = nullptr;
            callback();
        }
    }

private:
    HWND view = nullptr;
    std::function<void()> nextFrame;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars;
};

LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *controller
        = reinterpret_cast<StandInController *>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (message == WM_PAINT && controller) {
        controller->Paint();
        return 0;
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

} // namespace

Behaviour &behaviour()
{
    static Behaviour value;
    return value;
}

Record &record()
{
    static Record value;
    return value;
}

void Reset()
{
    behaviour() = Behaviour {};
    record() = Record {};
}

void ConfigureFromEnvironment()
{
    const wchar_t *mode = _wgetenv(L"RUDOZU_STANDIN");
    const wchar_t *file = _wgetenv(L"RUDOZU_STANDIN_RECORD");
    // With neither variable set, the behaviour chosen in code stands. Otherwise all three flags
    // are overwritten: "nodraw" sets neverDraw and clears the other two.
    if (!mode && !file)
        return;
    const std::wstring value = mode ? mode : L"";
    behaviour().failCreation = value == L"fail";
    behaviour().noView = value == L"noview";
    behaviour().neverDraw = value == L"nodraw";
    recordFile = file ? file : L"";
}

} // namespace standin

std::unique_ptr<ViewController> CreateViewController(
    const EngineStartConfig &config, HWND, int width, int height)
{
    // A program run by a test is told through its environment.
    standin::ConfigureFromEnvironment();
    // Recorded ahead of the failure check, so a refused creation still shows its configuration. An
    // argument "--x" is written as "arg 2d2d78".
    auto &seen = standin::record();
    seen.config = config;
    seen.width = width;
    seen.height = height;
    for (const auto &argument : config.entrypointArguments)
        standin::AppendToRecordFile("arg " + standin::Hex(argument));
    if (standin::behaviour().failCreation) {
        std::fputs("stand-in engine: told to fail\n", stderr);
        return nullptr;
    }
    ++seen.controllersCreated;
    return std::make_unique<standin::StandInController>(width, height);
}

UINT EngineDpiForMonitor(HMONITOR monitor)
{
    UINT x = 96;
    UINT y = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)))
        return 96;
    return x;
}

void EngineResyncOutputStreams() { }

void RegisterAppLinksPlugin(PluginRegistrar *registrar)
{
    // Notes the name the registrar was requested under, in call order.
    standin::record().pluginRegistrations.push_back(registrar->name);
}

void RegisterAudioPlaybackPlugin(PluginRegistrar *registrar)
{
    standin::record().pluginRegistrations.push_back(registrar->name);
}

void RegisterUrlLauncherPlugin(PluginRegistrar *registrar)
{
    standin::record().pluginRegistrations.push_back(registrar->name);
}

} // namespace rudozu::win32
