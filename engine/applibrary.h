#pragma once

// The application library as both hosts load it: found in the data folder,
// its hand-over entry asked first, then its entry point given the engine and
// the window.

#include <QLibrary>

#include <string>
#include <vector>

class QQmlEngine;
class QQuickWindow;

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

} // namespace rudozu
