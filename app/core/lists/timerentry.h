#pragma once

#include "formaterror.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>

// One timer of a list: {"duration": whole seconds, "step": bool, "name": string}.
struct TimerEntry
{
    // The set duration of a new row; the one place that says so.
    static constexpr std::chrono::seconds defaultDuration { 180 };

    std::chrono::seconds duration = defaultDuration;
    // The row waits for the user after it completes (JSON "step", the "Pause"
    // box).
    bool pauseAfter = true;
    QString name;

    // The members in the order duration, step, name.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Reads all three members; throws FormatError at the first that fails.
    [[nodiscard]] static TimerEntry fromJson(const nlohmann::ordered_json &entry);

    // Reads "duration", then "step", then "name", handing each member to its
    // callback as soon as it has passed its check, and throws FormatError at the
    // first member that fails; the callbacks of later members are not called.
    // "duration" must be a JSON integer (180.0 is not) whose value in
    // microseconds fits in a qint64. Other members are ignored.
    static void readMembers(const nlohmann::ordered_json &entry,
        const std::function<void(std::chrono::seconds duration)> &onDuration,
        const std::function<void(bool pauseAfter)> &onPauseAfter,
        const std::function<void(const QString &name)> &onName);

    friend bool operator==(const TimerEntry &, const TimerEntry &) = default;
};
