#pragma once

// The application library as both hosts load it: found in the data folder,
// its hand-over entry asked first, then its entry point given the engine and
// the window.

#include <QLibrary>
#include <QLoggingCategory>

#include <string>
#include <vector>

class QElapsedTimer;
class QQmlEngine;
class QQuickWindow;

Q_DECLARE_LOGGING_CATEGORY(lcEngine)
// Every frame, for benchmarks that tell when the window has settled.
Q_DECLARE_LOGGING_CATEGORY(lcFrames)

namespace rudozu {

class AppLibrary
{
public:
    // `arguments` are UTF-8, the program path excluded.
    explicit AppLibrary(std::vector<std::string> arguments);

    // Loads "app.so" from `dataPath` and finds its entry point; false with a
    // one-line reason.
    [[nodiscard]] bool load(const std::string &dataPath, std::string &error);

    // Whether another running instance has taken this start's arguments
    // (the program then ends with 0 and no window).
    [[nodiscard]] bool handOver();

    // Runs the entry point, which puts the root view into `window`; false
    // with a one-line reason.
    [[nodiscard]] bool start(
        QQmlEngine &engine, QQuickWindow &window, bool framedByHost, std::string &error);

private:
    QLibrary m_library;
    const std::vector<std::string> m_arguments;
    std::vector<const char *> m_argv;
    void *m_handOver = nullptr;
};

// Logs the first frame of `window`, and every frame where rudozu.engine.frames
// is enabled, each with the time `clock` has run.
void reportFrames(QQuickWindow &window, const QElapsedTimer &clock);

} // namespace rudozu
