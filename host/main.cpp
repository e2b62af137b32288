// The rudozu executable: finds the "data" folder beside itself, starts the UI
// engine with the command-line arguments and runs until the window closes.

#include "engine.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path executableDirectory(const char *argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

} // namespace

int main(int argc, char **argv)
{
    rudozu::EngineStartConfig config;
    config.dataPath = (executableDirectory(argv[0]) / "data").string();
    for (int i = 1; i < argc; ++i)
        config.arguments.emplace_back(argv[i]);

    const rudozu::WindowSpec window { "rudozu", 10, 10, 1280, 720, 360, 360 };

    auto engine = rudozu::createEngine(argc, argv);
    std::string error;
    if (!engine->start(config, window, error)) {
        std::fprintf(stderr, "rudozu: %s\n", error.c_str());
        return 1;
    }
    return engine->run();
}
