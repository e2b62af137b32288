// The stored-state reader: a stored text that reads written back as a saved
// document (as SavedState::document() builds it) reads as the same lists.

#include "sharetext.h"
#include "fuzzcheck.h"
#include "savedstate.h"

// The comparison is between the first and second readings, not with the raw input, because reading
// may accept a text that writing would spell differently.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Result<SavedState::StoredLists> first
        = SavedState::readStoredLists(fuzzcheck::text(data, size));
    if (!first)
        return 0;
    // The object is built by hand in the shape the reader expects: "current" holds a name and
    // timers, "history" an array of lists. The timers are already JSON and go in as read, while
    // each history entry is a TimerList and has to pass through toJson().
    nlohmann::ordered_json current = nlohmann::ordered_json::object();
    current["name"] = first->name.toStdString();
    current["timers"] = first->timers;
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (const TimerList &list : first->history)
        history.push_back(list.toJson());
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["current"] = std::move(current);
    document["history"] = std::move(history);

    // Encoding gives the text form that readStoredLists() takes, so the second reading starts from
    // text just as the first did.
    const Result<QString, CodecError> written = ShareText::encode(document);
    fuzzcheck::require(written.hasValue(), "lists that were read can be written");
    const Result<SavedState::StoredLists> second = SavedState::readStoredLists(*written);
    fuzzcheck::require(second.hasValue(), "lists that were written read again");
    fuzzcheck::require(second->name == first->name, "the list name comes back");
    fuzzcheck::require(second->timers == first->timers, "the current timers come back");
    fuzzcheck::require(second->history == first->history, "the history comes back");
    return 0;
}
