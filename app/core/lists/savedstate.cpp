/*
 * Turns the current list and the history into one JSON document and back, and moves lists between
 * the two. Loading comes first: until loadState() has set m_loaded, neither saveState() nor
 * flush() writes. After that a change asks saveState() for a write, which writePending() does
 * later from the event loop, while flush() writes at once. A change of list runs inside
 * replaceCurrentList(), where saveCurrentState() collects in m_pushedOut what no longer fits. The
 * states before and after such a change are what undoReplacement() compares and restores.
 */
#include "savedstate.h"

#include "currentlist.h"
#include "preferencesstore.h"
#include "prompts.h"
#include "result.h"
#include "sharetext.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// QtInfoMsg lets info lines through by default, such as the names of lists that left the history,
// and holds back debug lines.
Q_LOGGING_CATEGORY(lcSavedState, "rudozu.state", QtInfoMsg)

namespace {

// Finds a member and checks its type through the passed test, e.g. &Json::is_array; throws when
// either fails. The result refers into `object`, which must outlive it.
const Json &member(const Json &object, const char *key, const char *expected,
    bool (Json::*hasType)() const noexcept)
{
    // find() gives end() for a value that is no object as well, so a document that is just a
    // number is reported as a missing member.
    const auto it = object.find(key);
    if (it == object.end())
        throw std::runtime_error(std::string("saved state member \"") + key + "\" is missing");
    if (!((*it).*hasType)())
        throw std::runtime_error(std::string("saved state member \"") + key + "\" must be "
            + expected + ", got " + it->type_name());
    return *it;
}

// Stored lists could not be read; their text is kept at `place`.
QString stateUnreadableMessage(const QString &place)
{
    // The function is outside the class, so SavedState::tr names the translation context. The
    // second argument is the disambiguation that tells texts apart, here the dotted key.
    return SavedState::tr(
        "Saved timer lists could not be read. Their data is kept in %1", "messages.stateUnreadable")
        .arg(place);
}

} // namespace

// Decoding reports failure by its result, the checks below by exceptions; both end as an Error for
// the caller. The history is checked first, so a document with neither member is refused for
// "history".
Result<SavedState::StoredLists> SavedState::readStoredLists(const std::optional<QString> &stored)
{
    if (!stored)
        return Error { u"the stored value is not a text"_s };
    StoredLists lists;
    try {
        const Result<Json, CodecError> decoded = ShareText::decode(*stored);
        if (!decoded)
            return Error { decoded.error().message() };
        const Json &document = *decoded;
        for (const Json &list : member(document, "history", "an array", &Json::is_array)) {
            lists.history.push_back(TimerList::fromJson(list));
            // Exactly 10000 timers pass, 10001 refuse the whole document.
            if (lists.history.back().timers.size() > CurrentList::maxListTimers)
                throw std::runtime_error("a list of the history has more than "
                    + std::to_string(CurrentList::maxListTimers) + " timers");
        }
        const Json &current = member(document, "current", "an object", &Json::is_object);
        lists.name = QString::fromStdString(
            member(current, "name", "a string", &Json::is_string).get<std::string>());
        // The entries are copied without being read. One bad timer therefore does not refuse the
        // document; loadState() has keepIfAnEntryIsUnreadable() try them afterwards.
        lists.timers = member(current, "timers", "an array", &Json::is_array).get<Json::array_t>();
        if (lists.timers.size() > CurrentList::maxListTimers)
            throw std::runtime_error("the current list has more than "
                + std::to_string(CurrentList::maxListTimers) + " timers");
    } catch (const std::exception &e) {
        return Error { QString::fromUtf8(e.what()) };
    }
    return lists;
}

SavedState::SavedState(
    PreferencesStore &store, CurrentList &host, Prompts &prompts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_host(host)
    , m_prompts(prompts)
{ }

void SavedState::saveAtQuit(QCoreApplication &application)
{
    // A queued write might not be delivered once the event loop ends, so quitting calls flush()
    // directly. The connection ends with this object.
    connect(&application, &QCoreApplication::aboutToQuit, this, &SavedState::flush);
}

QStringList SavedState::historyNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_history.size()));
    for (const TimerList &list : m_history)
        names.append(list.name);
    return names;
}

bool SavedState::hasHistoryEntry(const QString &name) const
{
    // The comparison is case-sensitive: an entry "rudozu" does not make the name "Rudozu" taken.
    return std::any_of(m_history.begin(), m_history.end(),
        [&name](const TimerList &list) { return list.name == name; });
}

// Asks the host for its rows at the moment of the call, so a queued write stores the lists as they
// are when it runs, not as they were when it was requested.
Json SavedState::document() const
{
    Json timers = Json::array();
    for (const TimerEntry &entry : m_host.timerEntries())
        timers.push_back(entry.toJson());
    Json current = Json::object();
    current["name"] = m_host.listName().toStdString();
    current["timers"] = std::move(timers);

    Json history = Json::array();
    for (const TimerList &list : m_history)
        history.push_back(list.toJson());

    Json document = Json::object();
    document["current"] = std::move(current);
    document["history"] = std::move(history);
    return document;
}

SavedState::Lists SavedState::lists() const
{
    return { m_host.listName(), m_host.timerEntries(), m_history };
}

void SavedState::saveState()
{
    // Every change of the lists asks for a save: the next one after a
    // replacement ends the offer to undo it.
    if (!m_replacing)
        endUndoOffer();
    // A request before loading is dropped, not remembered, which is why the load paths set
    // m_loaded before they touch the host. While a write is pending, further requests join it:
    // three changes in one event give one write.
    if (!m_loaded || m_savePending)
        return;
    m_savePending = true;
    QMetaObject::invokeMethod(this, &SavedState::writePending, Qt::QueuedConnection);
}

void SavedState::flush()
{
    if (!m_loaded)
        return;
    // A writePending() that is still queued then finds nothing to do, so the same change is not
    // written twice.
    m_savePending = false;
    write();
}

void SavedState::writePending()
{
    // The queued call can arrive after flush() or a direct call has already done the write.
    if (!m_savePending)
        return;
    m_savePending = false;
    write();
}

void SavedState::write()
{
    // The user has been told at load that nothing is saved in this run.
    if (m_readOnly)
        return;
    // Stays empty when the write succeeds; an encoding error, a refusal by the store or an
    // exception fills it.
    QString failure;
    try {
        const Result<QString, CodecError> encoded = ShareText::encode(document());
        if (!encoded)
            failure = encoded.error().message();
        else if (!m_store.setString(stateKey, *encoded))
            failure = u"the preferences file could not be written: "_s + m_store.filePath()
                + u" ("_s + m_store.lastWriteError() + u")"_s;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty()) {
        setSavesFailing(false);
        Q_EMIT stateWritten();
        return;
    }
    qCWarning(lcSavedState).noquote() << u"Error saving state: "_s + failure;
    setSavesFailing(true);
    // Every save follows a change: each one that is lost is shown.
    tellUser(tr("Timer lists cannot be saved", "messages.saveFailed"));
}

void SavedState::setSavesFailing(bool failing)
{
    // Signals only a change of state: five failed saves in a row give one signal, though write()
    // shows a message for each.
    if (failing == m_savesFailing)
        return;
    m_savesFailing = failing;
    Q_EMIT savesFailingChanged();
}

// Each way out sets m_loaded before it changes the host's list, so that the save this asks for is
// accepted, and emits loadFinished() last.
void SavedState::loadState()
{
    switch (m_store.readStatus()) {
    case PreferencesStore::ReadStatus::Read:
        break;
    case PreferencesStore::ReadStatus::Unreadable:
        // Whatever the file holds stays there for the user to recover.
        m_readOnly = true;
        // This stays true for the whole run, because write() returns on m_readOnly before it could
        // clear it.
        setSavesFailing(true);
        failLoad(u"Error loading state: the preferences file cannot be read: "_s
                + m_store.filePath() + u" (it is left as it is; nothing is saved in this run)"_s,
            stateUnreadableMessage(m_store.filePath()));
        return;
    case PreferencesStore::ReadStatus::NotAFile:
        // Never written through: the lists live in memory for this run.
        m_readOnly = true;
        setSavesFailing(true);
        failLoad(u"Error loading state: the preferences file is not a regular file: "_s
                + m_store.readProblem() + u" (nothing is saved in this run)"_s,
            tr("%1 is not a regular file. Timer lists are not saved in this run",
                "messages.preferencesNotAFile")
                .arg(m_store.filePath()));
        return;
    case PreferencesStore::ReadStatus::Malformed: {
        // Only a copy that was made is named: otherwise the data is still in
        // the file itself, which is not written over until a copy is made.
        const QString kept = m_store.isKeptAside()
            ? QString(u"it is kept as "_s + m_store.keptAsidePath())
            : QString(u"it could not be kept as "_s + m_store.keptAsidePath()
                + u" and is left as it is"_s);
        if (!m_store.contains(stateKey)) {
            failLoad(u"Error loading state: the preferences file cannot be parsed: "_s
                    + m_store.filePath() + u" ("_s + m_store.readProblem() + u"; "_s + kept
                    + u")"_s,
                m_store.isKeptAside()
                    ? stateUnreadableMessage(m_store.keptAsidePath())
                    : tr("Saved timer lists could not be read. Their data is still in %1",
                        "messages.stateUnreadableInPlace")
                          .arg(m_store.filePath()));
            return;
        }
        // What could be parsed holds the lists: they load as usual, and the
        // user learns where the whole file is kept.
        qCWarning(lcSavedState).noquote() << u"The preferences file is not read in full: "_s
                + m_store.filePath() + u" ("_s + m_store.readProblem() + u"; "_s + kept + u")"_s;
        if (m_store.isKeptAside())
            tellUser(tr("The preferences file could not be read in full. A copy is kept in %1",
                "messages.preferencesKeptAside")
                         .arg(m_store.keptAsidePath()));
        break;
    }
    }

    // Nothing has been stored yet: the list starts with one default row, and there is no text to
    // keep.
    if (!m_store.contains(stateKey)) {
        m_loaded = true;
        m_host.addTimer();
        Q_EMIT loadFinished();
        return;
    }

    const std::optional<QString> stored = m_store.getString(stateKey);
    Result<StoredLists> read = readStoredLists(stored);
    if (!read) {
        // Must come before addTimer(), whose save replaces the text under stateKey. A stored value
        // that is not a text arrives here as a null string, which keepUnreadable() logs as nothing
        // kept.
        keepUnreadable(stored.value_or(QString()), read.error().message);
        tellUser(stateUnreadableMessage(unreadableStatePlace()));
        m_loaded = true;
        m_host.addTimer();
        Q_EMIT loadFinished();
        return;
    }

    StoredLists &lists = *read;
    // The rows keep defaults for what they cannot read, and the save that
    // follows would drop the stored text for good.
    keepIfAnEntryIsUnreadable(lists.timers, u"the current list \"%1\""_s.arg(lists.name), stored);
    // The history goes in before the rows, since the write that follows takes both from memory.
    setHistory(std::move(lists.history));
    m_loaded = true;
    // replaceList() promises a save only for entries read in full. The saveState() after it covers
    // a list in which no entry was; a list without rows asks for nothing.
    m_host.replaceList(lists.name, lists.timers);
    if (!lists.timers.empty())
        saveState();
    Q_EMIT loadFinished();
}

// Tries to keep the text and logs in one line both the reason and whether keeping worked. It
// replaces a text kept earlier.
void SavedState::keepUnreadable(const QString &text, const QString &reason)
{
    QString line = u"Error loading state: "_s + reason;
    if (text.isNull())
        line += u" (nothing could be kept)"_s;
    else if (m_store.setString(unreadableStateKey, text))
        line += u" (the unreadable state is kept under \""_s + unreadableStateKey + u"\")"_s;
    else
        line += u" (the unreadable state could not be kept under \""_s + unreadableStateKey
            + u"\")"_s;
    qCWarning(lcSavedState).noquote() << line;
}

// The shared end of loads that got no lists from the file: `line` goes to the log, `message` to
// the user.
void SavedState::failLoad(const QString &line, const QString &message)
{
    qCWarning(lcSavedState).noquote() << line;
    tellUser(message);
    m_loaded = true;
    m_host.addTimer();
    Q_EMIT loadFinished();
}

void SavedState::keepIfAnEntryIsUnreadable(const std::vector<Json> &entries,
    const QString &listDescription, const std::optional<QString> &stored)
{
    // Reads each entry only to see whether it throws, and drops the result. The first failure is
    // enough, because the whole stored text is kept, not the single entry.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            (void)TimerEntry::fromJson(entries[i]);
        } catch (const std::exception &e) {
            // Positions count from 1, so entries[0] is logged as timer entry 1. The last two
            // values go into one arg() call, so a "%3" inside a list's name is not taken for a
            // placeholder.
            keepUnreadable(stored.value_or(QString()),
                u"timer entry %1 of %2 cannot be read: %3"_s.arg(i + 1).arg(
                    listDescription, QString::fromUtf8(e.what())));
            tellUser(stateUnreadableMessage(unreadableStatePlace()));
            return;
        }
    }
}

QString SavedState::unreadableStatePlace() const
{
    // Gives the file's path followed by the key in quotes and brackets, so the user can find the
    // text inside the file.
    return m_store.filePath() + u" (\""_s + unreadableStateKey + u"\")"_s;
}

// The call is bound to this object: if it is destroyed first, the message is dropped.
void SavedState::tellUser(const QString &text)
{
    // From the event loop: at start-up the screen that shows it is still to
    // be made.
    QMetaObject::invokeMethod(
        this, [this, text] { m_host.showMessage(text); }, Qt::QueuedConnection);
}

void SavedState::loadStateAndInitializeTutorial()
{
    loadState();
    // Anything but a stored true goes on to the tutorial. A message from the write below is queued
    // before the tutorial request, and calls queued to one object run in order.
    if (m_store.getBool(tutorialShownKey) == true)
        return;
    // The first list's save now: a failure is told before the tutorial,
    // which waits for the message instead of covering it.
    writePending();
    // Once the rows are on screen, so that the tutorial can point at them.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT tutorialRequested(); }, Qt::QueuedConnection);
}

// With a capacity of 4, current E and history A, B, C, D give E, A, B, C, and D goes to
// m_pushedOut. Current B gives B, A, C, D and pushes nothing out: the older B is dropped as
// replaced, not reported as lost.
void SavedState::saveCurrentState()
{
    TimerList current { m_host.listName(), {} };
    for (const TimerEntry &entry : m_host.timerEntries())
        current.timers.push_back(entry.toJson());

    std::vector<TimerList> history;
    history.reserve(historyCapacity);
    history.push_back(std::move(current));
    for (TimerList &list : m_history) {
        // `current` has been moved from, so its name is read from the front of the new history.
        if (list.name == history.front().name)
            continue;
        // A stored history may hold more than the capacity: all of the
        // rest leaves at once.
        if (history.size() == historyCapacity)
            m_pushedOut.push_back(std::move(list));
        else
            history.push_back(std::move(list));
    }
    // Until this line m_history holds moved-from entries, so nothing may read it during the loop.
    setHistory(std::move(history));
}

void SavedState::replaceCurrentList(const std::function<void()> &replace)
{
    // Taken before `replace` runs, because saveCurrentState() moves the history's entries away.
    Lists before = lists();
    m_pushedOut.clear();
    // While this is set, saveState() does not end the undo offer, so the replacement's own saves
    // do not count as a later change.
    m_replacing = true;
    try {
        replace();
    } catch (...) {
        // After an exception the lists stay as `replace` left them; only the bookkeeping is reset,
        // and the caller gets the exception.
        m_replacing = false;
        m_pushedOut.clear();
        setReplacementUndo(std::nullopt);
        throw;
    }
    m_replacing = false;
    const std::vector<TimerList> left = std::exchange(m_pushedOut, {});
    if (left.empty()) {
        // The lists that an earlier replacement left are no longer there.
        setReplacementUndo(std::nullopt);
        return;
    }
    // The second snapshot is what undoReplacement() compares with. The undo is in place before
    // listsLeftHistory() is emitted, so a receiver can already use it.
    setReplacementUndo(ReplacementUndo { std::move(before), lists() });
    QStringList names;
    for (const TimerList &list : left)
        names.append(list.name);
    qCInfo(lcSavedState).noquote() << u"left the history:"_s << names.join(u", "_s);
    Q_EMIT listsLeftHistory(names);
}

SavedState::Undo SavedState::undoReplacement()
{
    if (!m_replacementUndo)
        return Undo::NothingToUndo;
    // Compares the name, the rows and the whole history. On a difference only the offer ends; the
    // snapshots stay for a later try.
    if (lists() != m_replacementUndo->after) {
        endUndoOffer();
        return Undo::ListsChanged;
    }
    // Moved out first, because the next line destroys the stored snapshots.
    Lists before = std::move(m_replacementUndo->before);
    setReplacementUndo(std::nullopt);
    std::vector<Json> entries;
    entries.reserve(before.timers.size());
    for (const TimerEntry &entry : before.timers)
        entries.push_back(entry.toJson());
    setHistory(std::move(before.history));
    m_host.replaceList(before.name, entries);
    // Asked for explicitly because the history has changed even when the earlier list had no rows
    // and replaceList() asks for no save.
    saveState();
    return Undo::Undone;
}

void SavedState::setReplacementUndo(std::optional<ReplacementUndo> undo)
{
    const bool had = m_replacementUndo.has_value();
    const bool wasOffered = m_undoOffered;
    m_replacementUndo = std::move(undo);
    m_undoOffered = m_replacementUndo.has_value();
    // Replacing an offered undo by another leaves both flags true and signals nothing; if the
    // offer had already ended, it turns true again and the signal is sent.
    if (had != m_replacementUndo.has_value() || wasOffered != m_undoOffered)
        Q_EMIT replacementUndoChanged();
}

void SavedState::endUndoOffer()
{
    if (!m_undoOffered)
        return;
    // Only the offer ends: hasReplacementUndo() stays true, and undoReplacement() can still
    // succeed.
    m_undoOffered = false;
    Q_EMIT replacementUndoChanged();
}

void SavedState::restoreTimerList(TimerList list)
{
    // Reads the stored text before the replacement asks for a save that would overwrite it.
    keepIfAnEntryIsUnreadable(list.timers, u"the list \"%1\" of the history"_s.arg(list.name),
        m_store.getString(stateKey));
    // With current E and history A, B, C, D, restoring B first leaves A, C, D; the snapshot then
    // makes it E, A, C, D and nothing is pushed out.
    replaceCurrentList([this, &list] {
        // The restored list leaves the history first: a swap with the
        // current list pushes nothing out of a full history.
        removeHistoryEntries(list.name);
        // Must come before replaceList(), or the snapshot would hold the restored list and the
        // current one would be lost.
        saveCurrentState();
        m_host.replaceList(list.name, list.timers);
        if (!list.timers.empty())
            saveState();
    });
}

void SavedState::createNewList()
{
    replaceCurrentList([this] {
        // The snapshot comes first so that the current list's name counts as taken: leaving
        // "Rudozu" makes the new list "Rudozu 1".
        saveCurrentState();
        QString name = defaultListName;
        // The history holds at most 4 lists here, so the search ends at "Rudozu 4" at the latest.
        for (int n = 1; hasHistoryEntry(name); ++n)
            name = defaultListName + u' ' + QString::number(n);
        // Without entries this asks for no save; the addTimer() that follows does, and the new
        // name is written with the row.
        m_host.replaceList(name, {});
        m_host.addTimer();
    });
}

// `name` is passed by value so that it lives in the coroutine while the question is open.
QCoro::Task<> SavedState::removeFromHistory(QString name)
{
    // This object may be destroyed during the wait, so the pointer is checked before any member is
    // used again.
    const QPointer<SavedState> self(this);
    bool confirmed = false;
    try {
        confirmed
            = co_await m_prompts.confirm(tr("Delete \"%1\"?", "dialog.delete.title").arg(name),
                tr("Are you sure you want to delete this timer list?", "dialog.delete.content"));
    } catch (const std::exception &e) {
        // When the question cannot be asked, `confirmed` stays false and the list is kept.
        qCWarning(lcSavedState).noquote()
            << u"Cannot ask before removing a list: "_s + QString::fromUtf8(e.what());
    }
    if (!self || !confirmed)
        co_return;
    removeHistoryEntries(name);
    saveState();
}

// Removed entries do not go to m_pushedOut, so they are not reported as having left a full
// history. The signal is sent only when an entry was removed.
void SavedState::removeHistoryEntries(const QString &name)
{
    const auto removed
        = std::erase_if(m_history, [&name](const TimerList &list) { return list.name == name; });
    if (removed > 0)
        Q_EMIT historyChanged();
}

void SavedState::setHistory(std::vector<TimerList> history)
{
    m_history = std::move(history);
    Q_EMIT historyChanged();
}
