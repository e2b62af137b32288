// Timer records: an entry or a list that reads writes out as JSON that reads
// as the same record, and writing that again gives the same JSON.

#include "fuzzcheck.h"
#include "timerlist.h"

#include <exception>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// nlohmann's parser throws on malformed text. That becomes an empty value here, so input that is
// not JSON ends the run quietly instead of counting as a failure.
std::optional<Json> parse(const std::uint8_t *data, std::size_t size)
{
    try {
        return Json::parse(data, data + size);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Json> value = parse(data, size);
    if (!value)
        return 0;

    std::optional<TimerEntry> entry;
    // FormatError is the expected refusal. Another exception type is not caught and stops the
    // fuzzer.
    try {
        entry = TimerEntry::fromJson(*value);
    } catch (const FormatError &) {
    }
    if (entry) {
        const Json written = entry->toJson();
        // This reading stands outside the try block on purpose: a refusal of JSON that toJson()
        // has just written must stop the run.
        const TimerEntry again = TimerEntry::fromJson(written);
        fuzzcheck::require(again == *entry, "an entry reads back as itself");
        fuzzcheck::require(again.toJson() == written, "an entry writes the same JSON");
        // Going through dump() also covers string escapes and number formatting, which comparing
        // values in memory does not.
        fuzzcheck::require(Json::parse(written.dump()) == written, "its text parses to it");
    }

    // The same value is tried as a list whether or not it was an entry.
    std::optional<TimerList> list;
    try {
        list = TimerList::fromJson(*value);
    } catch (const FormatError &) {
    }
    if (list) {
        const Json written = list->toJson();
        const TimerList again = TimerList::fromJson(written);
        fuzzcheck::require(again == *list, "a list reads back as itself");
        fuzzcheck::require(again.toJson() == written, "a list writes the same JSON");
    }
    return 0;
}
