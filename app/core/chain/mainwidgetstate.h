#pragma once

#include "countdowntimerwidgetstate.h"
#include "listhost.h"
#include "notificationservice.h"
#include "timerliststate.h"
#include "timerlogic.h"
#include "timermanager.h"
#include "timerrowmodel.h"
#include "wakelock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Clipboard;
class DeepLinkService;
class LinkSource;
class ListExchange;
class PreferencesStore;
class Prompts;
class SavedState;

// Everything the chain reaches outside itself.
struct ChainServices
{
    TimerServices timers;
    QPointer<NotificationService> notifications;
    QPointer<WakeLock> wakeLock;
};

// The main screen's state: the current list of rows run as a chain. It
// remembers the row started last (current) and the row that the last
// completion armed (next), both by the row's identity, so that they follow
// their rows through removals and moves. It decides what the start button
// does, keeps the screen awake while a row runs, schedules notifications
// while the window is in the background, and asks for a save (saveRequested)
// whenever the list's content changes.
class MainWidgetState : public QObject, public ListHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWidgetState)
    Q_PROPERTY(QString listName READ listName NOTIFY listNameChanged FINAL)
    Q_PROPERTY(TimerRowModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged FINAL)
    Q_PROPERTY(bool canAddTimer READ canAddTimer NOTIFY rowCountChanged FINAL)
    Q_PROPERTY(bool anyRunning READ anyRunning NOTIFY anyRunningChanged FINAL)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged FINAL)
    Q_PROPERTY(int nextIndex READ nextIndex NOTIFY nextIndexChanged FINAL)
    Q_PROPERTY(bool isWaitingForStart READ isWaitingForStart NOTIFY isWaitingForStartChanged FINAL)
    Q_PROPERTY(int markerIndex READ markerIndex NOTIFY markerIndexChanged FINAL)
    Q_PROPERTY(QStringList historyNames READ historyNames NOTIFY historyNamesChanged FINAL)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged FINAL)

public:
    static constexpr int maxRows = 25;

    explicit MainWidgetState(const ChainServices &services, QObject *parent = nullptr);
    ~MainWidgetState() override;

    [[nodiscard]] QString listName() const override { return m_listName; }
    void setListName(const QString &name);
    [[nodiscard]] TimerRowModel *rows() const { return m_rows; }
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] bool canAddTimer() const { return rowCount() < maxRows; }
    [[nodiscard]] bool anyRunning() const;
    // Position of the row started last, or -1.
    [[nodiscard]] int currentIndex() const;
    // Position of the row that the last completion armed (or the row started
    // last); 0 when there is none.
    [[nodiscard]] int nextIndex() const;
    [[nodiscard]] bool isWaitingForStart() const { return m_isWaitingForStart; }
    // The row that carries the next marker: the running row, or while
    // nothing runs the row that the start button starts next in the usual
    // course (the first row, the paused row, the row after a finished one,
    // the first row again after the last one); -1 for none.
    [[nodiscard]] int markerIndex() const;
    [[nodiscard]] QStringList historyNames() const { return m_historyNames; }
    void setHistoryNames(const QStringList &names);
    // "MM:SS name" of the running row while one runs, so that the taskbar shows
    // it; empty otherwise, and the window keeps its own title.
    [[nodiscard]] QString windowTitle() const;

    [[nodiscard]] QList<int> timerKeys() const;
    [[nodiscard]] QList<bool> runningFlags() const;
    // The row at `index`, or null.
    [[nodiscard]] Q_INVOKABLE CountdownTimerWidgetState *rowAt(int index) const;

    // The start/stop button: stops the running row, or starts the right one.
    Q_INVOKABLE void handleFabPress();
    // Stops and resets every row and forgets the positions; saves nothing.
    Q_INVOKABLE void resetAllTimers();
    // Appends a row with the last row's set duration (180 s in an empty
    // list), named after its position; scrolls to it and asks for a save.
    Q_INVOKABLE void addTimer() override;
    // Removes the row at `index` and asks for a save.
    Q_INVOKABLE void onRemove(int index);
    // Moves a row; `newIndex` counts positions while the row still stands at
    // `oldIndex`. Asks for a save.
    Q_INVOKABLE void onReorder(int oldIndex, int newIndex);
    // Puts a removed row back at `index` (at the end when the list has become
    // shorter) with the entry's duration, step flag and name; brings it into
    // view and asks for a save. Returns null, and changes nothing, while the
    // list is full (mainwidgetstate_restore.cpp).
    CountdownTimerWidgetState *restoreRow(int index, const TimerEntry &entry);
    Q_INVOKABLE void onLifecycleChanged(Qt::ApplicationState state);
    // The list-name dialog's answer: the list takes the name and is saved,
    // also when the name is the one it had. An empty name changes nothing.
    Q_INVOKABLE void renameList(const QString &name);

    // Reports of the rows, by their present position.
    void onTimerStart(int index);
    void onTimerStop(int index);
    void onTimerComplete(int index);
    // On exactly while a row runs and the chain does not wait at a step.
    void updateWakelock();
    // One notification per running row with time left, after cancelling all.
    void scheduleNotifications();
    void cancelAllNotifications();

    // For loading lists: appends a default row named after its position
    // (no save, no scroll) and returns it.
    CountdownTimerWidgetState *appendRow();
    // For loading lists: removes every row and forgets the positions (no
    // save).
    void clearRows();

    // The saved list and history, and the exchange of lists
    // (mainwidgetstate_lists.cpp).
    struct ListServices
    {
        PreferencesStore *preferences = nullptr;
        Prompts *prompts = nullptr;
        Clipboard *clipboard = nullptr;
        LinkSource *links = nullptr;
    };
    // Starts the incoming links, then loads the saved list and history and,
    // after them, asks for the tutorial on the first run. Until then the list
    // is empty and nothing is saved.
    void onCreated(const ListServices &services);
    // The screen goes away: incoming links end and the list is saved at once.
    void dispose();
    [[nodiscard]] SavedState *savedState() const { return m_savedState.get(); }
    [[nodiscard]] ListExchange *listExchange() const { return m_listExchange.get(); }
    [[nodiscard]] DeepLinkService *deepLinkService() const { return m_deepLinks.get(); }

    // Keeps the current list in the history and starts a new one.
    Q_INVOKABLE void createNewList();
    // Swaps the current list with the history's entry at `historyIndex`.
    Q_INVOKABLE void restoreTimerList(int historyIndex);
    // Asks, then removes the history's entry at `historyIndex`.
    Q_INVOKABLE void removeFromHistory(int historyIndex);
    // Opens the export dialog of the current list.
    Q_INVOKABLE void handleExport();
    // Asks for a file or text and imports the list in it.
    Q_INVOKABLE void handleImport();

    // What the list flows use (ListHost).
    [[nodiscard]] std::vector<TimerEntry> timerEntries() const override;
    void replaceList(
        const QString &name, const std::vector<nlohmann::ordered_json> &entries) override;
    [[nodiscard]] bool isMounted() const override { return !m_disposed; }
    void showMessage(const QString &text) override;

Q_SIGNALS:
    void listNameChanged();
    void rowCountChanged();
    void anyRunningChanged();
    void currentIndexChanged();
    void nextIndexChanged();
    void isWaitingForStartChanged();
    void markerIndexChanged();
    void historyNamesChanged();
    void windowTitleChanged();

    // The view brings the row into view (300 ms, the row centred).
    void scrollToIndexRequested(int index);
    // One transient message for the user.
    void message(const QString &text);
    // The list's content changed and is to be saved.
    void saveRequested();
    // The first-run tutorial is to be shown.
    void tutorialRequested();

private:
    struct Snapshot
    {
        int rowCount = 0;
        bool anyRunning = false;
        int currentIndex = -1;
        int nextIndex = 0;
        bool isWaitingForStart = false;
        int markerIndex = -1;
        QString windowTitle;
    };

    CountdownTimerWidgetState *createRow(std::chrono::seconds initialDuration);
    void discardRow(CountdownTimerWidgetState *row);
    void setWakeLock(bool enabled);
    [[nodiscard]] Snapshot snapshot() const;
    // Emits the change signals of every derived value that changed.
    void refresh();

    // Before the services that point at it.
    TimerManager m_activeRow;
    ChainServices m_services;
    TimerRowModel *m_rows;
    std::optional<int> m_currentKey;
    std::optional<int> m_nextKey;
    bool m_isWaitingForStart = false;
    QString m_listName;
    QStringList m_historyNames;
    bool m_disposed = false;
    bool m_holdRefresh = false;
    std::unique_ptr<SavedState> m_savedState;
    std::unique_ptr<ListExchange> m_listExchange;
    std::unique_ptr<DeepLinkService> m_deepLinks;
    Snapshot m_shown;
};
