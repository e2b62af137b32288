#pragma once

// A stand-in for the UI engine: its view is a GDI child window that fills
// itself with one colour per frame. Tests tell it how to behave and read back
// what the host asked of it.

#include "engineview.h"

#include <string>
#include <vector>

namespace rudozu::win32::standin {

struct Behaviour
{
    bool failCreation = false; // no controller at all
    bool noView = false; // an engine without a view
    bool neverDraw = false;
    UINT handledMessage = 0; // this top-level message is handled, with handledResult
    LRESULT handledResult = 0;
};

struct Record
{
    int controllersCreated = 0;
    int controllersDestroyed = 0;
    int frames = 0;
    int fontReloads = 0;
    int width = 0;
    int height = 0;
    EngineStartConfig config;
    std::vector<std::string> pluginRegistrations; // names, in order
    std::vector<UINT> offeredMessages;
    // Whether the view still existed when the controller was destroyed.
    bool viewAliveAtDestruction = false;
};

Behaviour &behaviour();
Record &record();
// Back to the defaults, for the next test.
void Reset();

// Reads RUDOZU_STANDIN ("fail", "noview", "nodraw" or empty) into the
// behaviour, and makes the stand-in append what it sees to the file named by
// RUDOZU_STANDIN_RECORD: one line "arg <hex of the UTF-8 bytes>" per argument
// when the engine starts, "frame" after the first frame. Does nothing when
// neither variable is set.
void ConfigureFromEnvironment();

} // namespace rudozu::win32::standin
