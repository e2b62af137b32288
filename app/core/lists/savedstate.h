#pragma once

#include "result.h"
#include "timerlist.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstddef>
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
    // capacity. A list that the cut drops is kept aside, for
    // bringBackLeftList(), and told (listLeftHistory). Does not save.
    void saveCurrentState();
    // The list that last left the full history, if it is still kept aside.
    [[nodiscard]] const std::optional<TimerList> &leftList() const { return m_leftList; }
    // Puts the list that last left the history back at its end, the oldest
    // place, and saves. In a full history the list that stood oldest leaves
    // instead (kept aside and told in turn). Nothing happens, and false is
    // returned, when no list is kept aside or when its name has since come
    // back (as the current list or in the history).
    bool bringBackLeftList();
    // No longer keeps aside the list that left the history.
    void forgetLeftList() { m_leftList.reset(); }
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
    // `name`, the oldest list, was pushed out of the full history.
    void listLeftHistory(const QString &name);
    // loadState() has finished.
    void loadFinished();
    void tutorialRequested();
    // A document has reached the store.
    void stateWritten();
    void savesFailingChanged();

private:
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
    std::optional<TimerList> m_leftList;
    bool m_loaded = false;
    bool m_savePending = false;
    // The preferences file could not be read: it is never written over.
    bool m_readOnly = false;
    bool m_savesFailing = false;
};
