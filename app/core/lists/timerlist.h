#pragma once

#include "formaterror.h"
#include "timerentry.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// A named list of timers. The entries are kept as the JSON objects they are
// and are not checked here.
struct TimerList
{
    QString name;
    std::vector<nlohmann::ordered_json> timers;

    // {"name": name, "timers": [...]} in this order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // "name" must be a string and "timers" an array; throws FormatError otherwise.
    [[nodiscard]] static TimerList fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const TimerList &, const TimerList &) = default;
};
