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
    // Set by the application when another running instance has taken this
    // start's arguments: the engine then ends with 0 and never shows the
    // window. Null when the caller wants no single-instance guard.
    bool *handedOver = nullptr;
};

inline constexpr int kRudozuAppAbiVersion = 2;
inline constexpr const char *kRudozuAppEntryPoint = "rudozu_main";

// Returns true once the root is in the window; false with a one-line reason.
using RudozuAppEntry = bool (*)(const RudozuAppContext *context, QString *error);
