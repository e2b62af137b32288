#pragma once

#include "timerlist.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

// What the list flows (saved state and history, export, import) need from the
// main screen that holds the current list. MainController is the one in the
// program; tests use a small fake. The current list outlives the flows that
// use it: a flow that resumes after a wait checks only that it is still there
// itself.

class CurrentList
{
public:
    // The most rows a list read from storage or from outside may bring. A
    // list is far from useful long before, and each row costs memory and
    // time: a bigger one is refused as corrupted instead of freezing the
    // program.
    static constexpr std::size_t maxListTimers = 10000;

    virtual ~CurrentList() = default;

    [[nodiscard]] virtual QString listName() const = 0;

    // One entry per row, in display order, with the row's set duration (not
    // the time left), pause flag and name.
    [[nodiscard]] virtual std::vector<TimerEntry> timerEntries() const = 0;

    // Makes `name` the current list with one new row per entry, in one change:
    // every old row goes (stopping its countdown), no row counts as started
    // last, and each new row reads its entry. A row that cannot read its entry
    // logs why and keeps what it did not read. Every entry read in full asks
    // for a save.
    virtual void replaceList(
        const QString &name, const std::vector<nlohmann::ordered_json> &entries)
        = 0;

    // Appends a row as "Add Timer" does; it asks for a save.
    virtual void addTimer() = 0;

    // One transient message on the main screen.
    virtual void showMessage(const QString &text) = 0;
};
