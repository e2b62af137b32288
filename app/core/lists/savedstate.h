#pragma once

#include "result.h"
#include "timerlist.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class CurrentList;
class QCoreApplication;
class PreferencesStore;
class Prompts;

// Keeps the current list and the history of earlier lists in the preferences
// store, and moves lists between the current place and the history: a new
// list, a restored list, a list removed from the history.
//
// The document under stateKey is {"current": {"name", "timers"}, "history":
// [{"name", "timers"}, ...]} (most recent first), written as share text.
class SavedState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SavedState)
    // The last save did not reach the disk, or nothing can be saved in this
    // run (the preferences file could not be read).
    Q_PROPERTY(bool savesFailing READ savesFailing NOTIFY savesFailingChanged FINAL)

public:
    static inline const QString stateKey = QStringLiteral("rudozu_state");
    // A stored state that failed to load is kept here before anything
    // overwrites it (only the latest one).
    static inline const QString unreadableStateKey = QStringLiteral("rudozu_state_unreadable");
    static inline const QString tutorialShownKey = QStringLiteral("has_shown_tutorial");
    // The name of a new list, the same in every language; further new lists
    // add " 1", " 2", ...
    static inline const QString defaultListName = QStringLiteral("Rudozu");
    static constexpr std::size_t historyCapacity = 4;

    // The lists as they stand: the current list's name and rows, and the
    // history.
    struct Lists
    {
        QString name;
        std::vector<TimerEntry> timers;
        std::vector<TimerList> history;

        friend bool operator==(const Lists &, const Lists &) = default;
    };

    // What undoReplacement() came to.
    enum class Undo {
        Undone, // the lists are as they were before the replacement
        ListsChanged, // they have changed since: nothing was taken back
        NothingToUndo, // the last replacement pushed nothing out
    };

    // What a stored document holds, every check passed; the timers of the
    // current list are still the JSON values they were.
    struct StoredLists
    {
        std::vector<TimerList> history;
        QString name;
        std::vector<nlohmann::ordered_json> timers;
    };

    SavedState(
        PreferencesStore &store, CurrentList &host, Prompts &prompts, QObject *parent = nullptr);

    // Reads the text stored under stateKey without changing anything. Fails
    // with the reason that the log gives.
    [[nodiscard]] static Result<StoredLists> readStoredLists(const std::optional<QString> &stored);

    [[nodiscard]] const std::vector<TimerList> &history() const { return m_history; }
    [[nodiscard]] QStringList historyNames() const;
    [[nodiscard]] bool hasHistoryEntry(const QString &name) const;

    // True once loadState() has finished, whether it loaded a list or not.
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool savesFailing() const { return m_savesFailing; }

    // The document a save writes now.
    [[nodiscard]] nlohmann::ordered_json document() const;
    [[nodiscard]] Lists lists() const;

    // Asks for the current list and the history to be written; each save
    // that fails is logged and shown. The requests
    // made while one event is handled become one write when the event has
    // been handled. Before the stored state has been loaded nothing is
    // written, so that a state that is still to be read is never overwritten.
    void saveState();
    // Writes at once (after loading): for leaving the main screen and quitting.
    void flush();
    // Flushes when `application` is about to quit, so that the last change
    // reaches the disk even when the program ends in the same event.
    void saveAtQuit(QCoreApplication &application);

    // Reads the stored document and makes it the current list and the
    // history. Every check runs before anything changes. When nothing is
    // stored, or what is stored cannot be read, the list gets one default row;
    // an unreadable text is first kept under unreadableStateKey. A timer entry
    // that cannot be read keeps the whole text there as well before the list
    // that replaces it is saved. The user is told where an unreadable state
    // is kept. A preferences file that cannot be read at all, or a path that
    // is not a regular file, is left as it is: nothing is written to it in
    // this run and the user is told. A file kept aside because it could not
    // be understood in full is named to the user as well.
    void loadState();
    // loadState(), then asks for the first-run tutorial (tutorialRequested,
    // from the event loop) unless it has been shown. On a first run the list
    // is written before that request, so that a failure's message comes
    // first.
    void loadStateAndInitializeTutorial();

    // Puts a snapshot of the current list at the front of the history, after
    // removing every entry of its name, and cuts the history to its
    // capacity. The lists that the cut drops are told by the replacement
    // that this is part of (replaceCurrentList). Does not save.
    void saveCurrentState();
    // Runs `replace`, which puts another list in the current one's place
    // (saveCurrentState() and the current list's replaceList(), and the
    // saves it asks for), as one change. When it pushed lists out of the
    // full history they are told (listsLeftHistory), and undoReplacement()
    // can take the whole change back; any later replacement ends that.
    void replaceCurrentList(const std::function<void()> &replace);
    // Takes back the latest replacement that pushed lists out of the
    // history, while the lists are exactly as it left them (a removed row
    // that was put back counts as no change): the current list and the whole
    // history become what they were before it, and are saved; every list it
    // pushed out is back. Once anything else has changed, nothing is taken
    // back, so that nothing made since is lost; the undo stays kept for a
    // time when the lists are as it left them again.
    Undo undoReplacement();
    // A replacement that pushed lists out is kept for undoReplacement().
    [[nodiscard]] bool hasReplacementUndo() const { return m_replacementUndo.has_value(); }
    // It is offered to the user: from the replacement until the next change
    // of the lists (a save asked for), an undo or the next replacement.
    [[nodiscard]] bool isReplacementUndoOffered() const { return m_undoOffered; }
    // Keeps the current list in the history and makes `list` (a copy of a
    // history entry) the current list; the restored list leaves the history.
    // When one of its entries cannot be read, the stored text is kept under
    // unreadableStateKey first.
    void restoreTimerList(TimerList list);
    // Keeps the current list in the history and starts a list with one
    // default row, named defaultListName or, while the history holds that
    // name, defaultListName + " n" with the first free n = 1, 2, ...
    void createNewList();
    // Asks first; on OK removes every history entry named `name` and saves.
    QCoro::Task<> removeFromHistory(QString name);

    // Removes every history entry named `name` (exact comparison). Does not save.
    void removeHistoryEntries(const QString &name);

Q_SIGNALS:
    void historyChanged();
    // A replacement pushed these lists (in the history's order) out of the
    // full history; it can be undone (undoReplacement).
    void listsLeftHistory(const QStringList &names);
    // hasReplacementUndo() or isReplacementUndoOffered() changed.
    void replacementUndoChanged();
    // loadState() has finished.
    void loadFinished();
    void tutorialRequested();
    // A document has reached the store.
    void stateWritten();
    void savesFailingChanged();

private:
    // What a replacement that pushed lists out of the history left, and
    // what was there before it.
    struct ReplacementUndo
    {
        Lists before;
        Lists after;
    };

    void setReplacementUndo(std::optional<ReplacementUndo> undo);
    void endUndoOffer();
    void writePending();
    void write();
    void setHistory(std::vector<TimerList> history);
    void keepUnreadable(const QString &text, const QString &reason);
    void keepIfAnEntryIsUnreadable(const std::vector<nlohmann::ordered_json> &entries,
        const QString &listDescription, const std::optional<QString> &stored);
    void failLoad(const QString &line, const QString &message);
    void tellUser(const QString &text);
    void setSavesFailing(bool failing);
    [[nodiscard]] QString unreadableStatePlace() const;

    PreferencesStore &m_store;
    CurrentList &m_host;
    Prompts &m_prompts;
    std::vector<TimerList> m_history;
    // Pushed out of the history by the replacement under way.
    std::vector<TimerList> m_pushedOut;
    std::optional<ReplacementUndo> m_replacementUndo;
    bool m_undoOffered = false;
    // A replacement is under way: its own saves are no later change.
    bool m_replacing = false;
    bool m_loaded = false;
    bool m_savePending = false;
    // The preferences file could not be read: it is never written over.
    bool m_readOnly = false;
    bool m_savesFailing = false;
};
