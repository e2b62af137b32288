#pragma once

// The contract between the engine and the application library it loads.

class QQmlEngine;
class QQuickWindow;
class QString;

struct RudozuAppContext
{
    int abiVersion;
    QQmlEngine *engine;
    QQuickWindow *window; // created hidden; the application puts its root into it
    int argc;
    const char *const *argv; // UTF-8, program path excluded; the application takes the links
    // What the hand-over entry gave back for this run (its claim on the
    // session), or null when it was not called; the entry point takes it over.
    void *handOver;
    // The window is the content of a top-level window that the host made and
    // owns (Windows): the host places, sizes and titles that one, the
    // application leaves the window's place and size alone.
    bool framedByHost;
};

inline constexpr int kRudozuAppAbiVersion = 3;
inline constexpr const char *kRudozuAppEntryPoint = "rudozu_main";

// Returns true once the root is in the window; false with a one-line reason.
using RudozuAppEntry = bool (*)(const RudozuAppContext *context, QString *error);

// Optional, called before the QML engine and the window exist: returns true
// when another running instance has taken this start's arguments (UTF-8,
// program path excluded). The engine then ends with 0 without a window and
// without calling the entry point. Otherwise `*handOver` is what this run
// keeps of the hand-over (possibly null); the engine passes it on, untouched,
// in the entry point's context. Callers that skip it run unguarded.
inline constexpr const char *kRudozuHandOverEntryPoint = "rudozu_hand_over";
using RudozuHandOver = bool (*)(int argc, const char *const *argv, void **handOver);
