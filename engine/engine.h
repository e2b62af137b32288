#pragma once

// The host's view of the UI engine. Deliberately free of Qt types so that a
// host written against plain platform APIs can drive it.

#include <memory>
#include <string>
#include <vector>

namespace rudozu {

struct EngineStartConfig
{
    std::string dataPath; // the "data" folder beside the executable
    std::vector<std::string> arguments; // UTF-8, program path excluded
};

struct WindowSpec
{
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
};

class Engine
{
public:
    virtual ~Engine() = default;

    // Loads the application library, runs its entry point, then shows the
    // window at once. Every frame, the first included, is cleared with the
    // colour the application chose (the theme's background); before the
    // first frame the window system shows what it gives new windows.
    // Returns false and a one-line reason when any of that fails; no window
    // has been shown then. When the application hands the start over to an
    // instance that already runs, no window is shown and run() returns 0.
    [[nodiscard]] virtual bool start(
        const EngineStartConfig &config, const WindowSpec &window, std::string &error)
        = 0;

    // Runs the event loop until the window is closed or the program is asked
    // to end (SIGTERM, SIGINT, SIGHUP); returns the exit code, 0 for such an end.
    virtual int run() = 0;
};

// argc/argv must outlive the engine.
[[nodiscard]] std::unique_ptr<Engine> createEngine(int &argc, char **argv);

} // namespace rudozu
