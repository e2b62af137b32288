// Reading and writing the stored records of timers and lists.

#include "timerentry.h"
#include "timerlist.h"

#include <limits>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// The row counts its duration in microseconds.
constexpr qint64 maxDurationSeconds = std::numeric_limits<qint64>::max() / 1'000'000;
// Division truncates toward zero, so the limits are 9223372036854 and -9223372036854 seconds, and
// multiplying either by 1'000'000 still fits in a qint64.
constexpr qint64 minDurationSeconds = std::numeric_limits<qint64>::min() / 1'000'000;

// A null `found` means that the member is absent. With 180.0 as "duration" the message ends in
// "must be an integer number of seconds, got number".
[[noreturn]] void fail(const char *owner, const char *key, const char *expected, const Json *found)
{
    std::string message = std::string(owner) + " member \"" + key + "\" must be " + expected + ", ";
    message += found ? std::string("got ") + found->type_name() : std::string("but is missing");
    throw FormatError(message);
}

// The pointer leads into `object`, so it holds only while that object lives and is not changed.
// Null stands for an absent key, while a JSON null comes back as a real value and fails the
// caller's type check.
const Json *member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString toQString(const Json &string)
{
    // get_ref() throws the library's own type error on anything but a string, so callers test
    // is_string() first to report a FormatError instead.
    const auto &utf8 = string.get_ref<const std::string &>();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

Json TimerEntry::toJson() const
{
    Json entry = Json::object();
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // in the output.
    entry["duration"] = duration.count();
    entry["step"] = pauseAfter;
    entry["name"] = name.toStdString();
    return entry;
}

TimerEntry TimerEntry::fromJson(const Json &entry)
{
    // The defaults set here never reach the caller: either the three callbacks overwrite them or
    // readMembers() throws and the half-filled entry is dropped.
    TimerEntry result;
    readMembers(
        entry, [&result](std::chrono::seconds duration) { result.duration = duration; },
        [&result](bool pauseAfter) { result.pauseAfter = pauseAfter; },
        [&result](const QString &name) { result.name = name; });
    return result;
}

void TimerEntry::readMembers(const Json &entry,
    const std::function<void(std::chrono::seconds duration)> &onDuration,
    const std::function<void(bool pauseAfter)> &onPauseAfter,
    const std::function<void(const QString &name)> &onName)
{
    if (!entry.is_object())
        throw FormatError(std::string("Timer entry must be an object, got ") + entry.type_name());

    constexpr const char *owner = "Timer entry";
    constexpr const char *durationType = "an integer number of seconds";
    // Only the type and the range are checked, so zero and negative durations pass.
    const Json *duration = member(entry, "duration");
    if (!duration || !duration->is_number_integer())
        fail(owner, "duration", durationType, duration);
    // Non-negative integers arrive unsigned, negative ones signed.
    const bool fits = duration->is_number_unsigned()
        ? duration->get<std::uint64_t>() <= std::uint64_t(maxDurationSeconds)
        : duration->get<std::int64_t>() >= minDurationSeconds
            && duration->get<std::int64_t>() <= maxDurationSeconds;
    if (!fits)
        throw FormatError("Timer entry member \"duration\" is out of range: " + duration->dump());
    // The range check must come first, since an unsigned value above the qint64 maximum would
    // change its value in this conversion.
    onDuration(std::chrono::seconds(duration->get<qint64>()));

    const Json *pauseAfter = member(entry, "step");
    if (!pauseAfter || !pauseAfter->is_boolean())
        fail(owner, "step", "a boolean", pauseAfter);
    onPauseAfter(pauseAfter->get<bool>());

    const Json *name = member(entry, "name");
    if (!name || !name->is_string())
        fail(owner, "name", "a string", name);
    onName(toQString(*name));
}

Json TimerList::toJson() const
{
    Json object = Json::object();
    object["name"] = name.toStdString();
    // The vector becomes a JSON array in the same order; an empty one is written as [].
    object["timers"] = timers;
    return object;
}

TimerList TimerList::fromJson(const Json &object)
{
    if (!object.is_object())
        throw FormatError(std::string("Timer list must be an object, got ") + object.type_name());
    constexpr const char *owner = "Timer list";
    const Json *name = member(object, "name");
    if (!name || !name->is_string())
        fail(owner, "name", "a string", name);
    const Json *timers = member(object, "timers");
    if (!timers || !timers->is_array())
        fail(owner, "timers", "an array", timers);

    // The array is copied with its entries as they are, so unknown members and malformed timers
    // survive a round trip through toJson().
    return TimerList { toQString(*name), timers->get_ref<const Json::array_t &>() };
}
