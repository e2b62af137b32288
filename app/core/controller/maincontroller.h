#pragma once

#include "chainpolicy.h"
#include "chainservices.h"
#include "chainsummary.h"
#include "currentlist.h"
#include "notificationservice.h"
#include "soundplayer.h"
#include "timerchain.h"
#include "timerlist.h"
#include "timerlogic.h"
#include "timerrow.h"
#include "timerrowmodel.h"
#include "wakelock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ListExchange;
class SavedState;

// The main screen's state: the list's name, the messages and scroll requests
// of the screen, and the views' way into the list flows (saved state and
// history, export, import), which the shell builds over this object as their
// current list and hands over with useLists(). The rows and their rule are
// the chain's (TimerChain); the wake lock and the notifications are the
// policy's (ChainPolicy). The chain's operations are offered here under
// their own names, for the views. Asks for a save (saveRequested) whenever
// the list's content changes.
class MainController : public QObject, public CurrentList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainController)
    Q_PROPERTY(QString listName READ listName NOTIFY listNameChanged FINAL)
    Q_PROPERTY(TimerRowModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged FINAL)
    Q_PROPERTY(bool canAddTimer READ canAddTimer NOTIFY rowCountChanged FINAL)
    Q_PROPERTY(bool anyRunning READ anyRunning NOTIFY anyRunningChanged FINAL)
    Q_PROPERTY(QStringList historyNames READ historyNames NOTIFY historyNamesChanged FINAL)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged FINAL)
    Q_PROPERTY(ChainSummary *summary READ summary CONSTANT FINAL)
    // The last change has not reached the disk: saves fail, or nothing can
    // be saved in this run.
    Q_PROPERTY(bool savesFailing READ savesFailing NOTIFY savesFailingChanged FINAL)
    Q_PROPERTY(QString alertTrouble READ alertTrouble NOTIFY alertTroubleChanged FINAL)

public:
    static constexpr int maxRows = TimerChain::maxRows;

    explicit MainController(const ChainServices &services, QObject *parent = nullptr);
    ~MainController() override;

    [[nodiscard]] QString listName() const override { return m_listName; }
    void setListName(const QString &name);
    [[nodiscard]] TimerChain &chain() { return m_chain; }
    [[nodiscard]] const TimerChain &chain() const { return m_chain; }
    [[nodiscard]] ChainPolicy &policy() { return m_policy; }
    // "Total 42:30" and "Ends 18:42" of the list.
    [[nodiscard]] ChainSummary *summary() { return &m_summary; }

    [[nodiscard]] TimerRowModel *rows() const { return m_chain.rows(); }
    [[nodiscard]] int rowCount() const { return m_chain.rowCount(); }
    [[nodiscard]] bool canAddTimer() const { return rowCount() < maxRows; }
    [[nodiscard]] bool anyRunning() const { return m_chain.anyRunning(); }
    [[nodiscard]] QStringList historyNames() const { return m_historyNames; }
    void setHistoryNames(const QStringList &names);
    // The window's title, which the task bar shows: the application's name
    // alone while nothing goes on; "MM:SS name — <name>" while a row runs;
    // "Waiting: name — <name>" while the chain waits at a step for the row
    // that blinks. It ends with the application's name, so that a window
    // system that adds that name to a title (X11) adds nothing.
    [[nodiscard]] QString windowTitle() const { return m_windowTitle; }
    // The application's name in the current language, last in the title.
    void setApplicationName(const QString &name);

    // Why the alerts cannot be heard ("Alerts cannot sound: no audio output"),
    // in the current language, from the last alert that failed until one
    // plays; empty while they sound.
    [[nodiscard]] QString alertTrouble() const;

    [[nodiscard]] QList<int> timerKeys() const { return m_chain.timerKeys(); }
    [[nodiscard]] QList<bool> runningFlags() const { return m_chain.runningFlags(); }

    // The chain's operations (TimerChain), for the views.
    Q_INVOKABLE void toggleChain() { m_chain.toggleChain(); }
    Q_INVOKABLE void toggleRow(TimerRow *row) { m_chain.toggleRow(row); }
    Q_INVOKABLE void resetAllTimers() { m_chain.resetAllTimers(); }
    Q_INVOKABLE void addTimer() override { m_chain.addTimer(); }
    Q_INVOKABLE void removeRow(int index) { m_chain.removeRow(index); }
    Q_INVOKABLE void moveRow(int oldIndex, int newIndex) { m_chain.moveRow(oldIndex, newIndex); }
    // The application's state, for the policy.
    Q_INVOKABLE void setApplicationState(Qt::ApplicationState state)
    {
        m_policy.setApplicationState(state);
    }
    // Puts a removed row back at `index` (at the end when the list has become
    // shorter) with the entry's duration, pause flag and name; brings it into
    // view and asks for a save. Returns null, and changes nothing, while the
    // list is full (maincontroller_restore.cpp).
    TimerRow *restoreRow(int index, const TimerEntry &entry);
    // The list-name dialog's answer: the list takes the name and is saved,
    // also when the name is the one it had. An empty name changes nothing.
    Q_INVOKABLE void renameList(const QString &name);

    // For loading lists: appends a default row named after its position
    // (no save, no scroll) and returns it.
    TimerRow *appendRow() { return m_chain.appendRow(); }
    // For loading lists: removes every row and forgets the positions (no
    // save).
    void clearRows() { m_chain.clearRows(); }

    // The saved list and history and the exchange of lists, both over this
    // object as their current list (maincontroller_lists.cpp): every save
    // request reaches the saved state, the history's names and its first-run
    // tutorial come from it. Both go away before this object; until they are
    // here the flows below do nothing.
    void useLists(SavedState &savedState, ListExchange &exchange);

    // Keeps the current list in the history and starts a new one.
    Q_INVOKABLE void createNewList();
    // Swaps the current list with the history's entry at `historyIndex`.
    Q_INVOKABLE void restoreTimerList(int historyIndex);
    // Asks, then removes the history's entry at `historyIndex`.
    Q_INVOKABLE void removeFromHistory(int historyIndex);
    // Puts the list that last left the full history back into it (see
    // SavedState::bringBackLeftList); true when it was put back.
    Q_INVOKABLE bool bringBackLeftList();
    // The offer to bring it back has ended.
    Q_INVOKABLE void forgetLeftList();
    // Opens the export dialog of the current list.
    Q_INVOKABLE void handleExport();
    // Asks for a file or text and imports the list in it.
    Q_INVOKABLE void handleImport();

    [[nodiscard]] bool savesFailing() const;
    // Writes what waits to be saved, for a window about to close; true when
    // the last change is on disk (or there are no lists to save).
    Q_INVOKABLE bool saveBeforeClose();

    // What the list flows use (CurrentList).
    [[nodiscard]] std::vector<TimerEntry> timerEntries() const override;
    void replaceList(
        const QString &name, const std::vector<nlohmann::ordered_json> &entries) override;
    void showMessage(const QString &text) override;

    // Makes the texts shown until something changes (the chain's totals, the
    // alert trouble) again, in the language of the catalogue installed now.
    void retranslate();

Q_SIGNALS:
    void listNameChanged();
    void rowCountChanged();
    void anyRunningChanged();
    void historyNamesChanged();
    void windowTitleChanged();
    void savesFailingChanged();
    void alertTroubleChanged();

    // The view brings the row into view (300 ms, the row centred).
    void scrollToIndexRequested(int index);
    // One transient message for the user.
    void message(const QString &text);
    // A list left the full history ("“Morning” left the history"); the
    // message offers to bring it back (bringBackLeftList). Comes after the
    // other messages of the same event, so that it is the one shown.
    void listLeftHistory(const QString &text);
    // Another list has taken the current one's place (loaded, imported,
    // restored from the history, or new): what was kept of the old list's
    // rows no longer applies.
    void listReplaced();
    // The list's content changed and is to be saved.
    void saveRequested();
    // The first-run tutorial is to be shown.
    void tutorialRequested();
    // The user clicked a notification: the window is to come forward.
    void raiseRequested();

private:
    // Follows the running or waiting row's time and name.
    void updateWindowTitle();
    void setAlertFailure(std::optional<SoundPlayer::Failure> failure);

    ChainServices m_services;
    TimerChain m_chain;
    // After the chain: it goes first and switches the wake lock off.
    ChainPolicy m_policy;
    ChainSummary m_summary;
    QString m_listName;
    QStringList m_historyNames;
    QPointer<SavedState> m_savedState;
    QPointer<ListExchange> m_listExchange;
    QString m_applicationName;
    QString m_windowTitle;
    // Why the last alert was not heard; none once one plays.
    std::optional<SoundPlayer::Failure> m_alertFailure;
};
