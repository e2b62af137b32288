#pragma once

// Small helpers shared by the tests of the list flows.

#include "sharetext.h"
#include "timerlist.h"

#include <QCoreApplication>

namespace listtesting {

using Json = nlohmann::ordered_json;

// A JSON value as text: strings bare, everything else as compact JSON.
inline QString text(const Json &value)
{
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

inline QString shareText(const char *json)
{
    return ShareText::encode(Json::parse(json)).value();
}

// Runs what the current event queued, such as its coalesced save.
inline void endEvent()
{
    QCoreApplication::sendPostedEvents();
}

inline TimerEntry row(qint64 seconds, bool pauseAfter, const QString &name)
{
    return { std::chrono::seconds(seconds), pauseAfter, name };
}

} // namespace listtesting
