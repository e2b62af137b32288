#include "maincontroller.h"

#include "timerrow.h"
#include "savedstate.h"
#include "timerrowmodel.h"

MainController::MainController(const ChainServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_chain(services.timers)
    , m_policy(m_chain, *services.timers.locale, services.wakeLock, services.notifications)
    , m_summary(m_chain, *services.timers.clock, *services.timers.locale)
    , m_listName(SavedState::defaultListName)
{
    connect(&m_chain, &TimerChain::changed, this, &MainController::refresh);
    connect(&m_chain, &TimerChain::scrollToIndexRequested, this,
        &MainController::scrollToIndexRequested);
    connect(&m_chain, &TimerChain::saveRequested, this, &MainController::saveRequested);
    connect(&m_policy, &ChainPolicy::raiseRequested, this, &MainController::raiseRequested);
    m_shown = snapshot();
}

MainController::~MainController()
{
    m_chain.disconnect(this);
}

void MainController::setListName(const QString &name)
{
    if (name == m_listName)
        return;
    m_listName = name;
    Q_EMIT listNameChanged();
    refresh();
}

void MainController::renameList(const QString &name)
{
    if (name.isEmpty())
        return;
    setListName(name);
    Q_EMIT saveRequested();
}

void MainController::setHistoryNames(const QStringList &names)
{
    if (names == m_historyNames)
        return;
    m_historyNames = names;
    Q_EMIT historyNamesChanged();
}

QString MainController::windowTitle() const
{
    if (const TimerRow *row = m_chain.runningRow())
        return row->remainingText() + u' ' + row->timerName();
    return {};
}

MainController::Snapshot MainController::snapshot() const
{
    return { rowCount(), anyRunning(), currentIndex(), nextIndex(), isWaitingForStart(),
        markerIndex(), windowTitle() };
}

void MainController::refresh()
{
    // A list being replaced is looked at once, when all its rows are there.
    if (m_holdRefresh)
        return;
    const Snapshot now = snapshot();
    const Snapshot before = std::exchange(m_shown, now);
    m_chain.rows()->setMarkerIndex(now.markerIndex);
    if (now.rowCount != before.rowCount)
        Q_EMIT rowCountChanged();
    if (now.anyRunning != before.anyRunning)
        Q_EMIT anyRunningChanged();
    if (now.currentIndex != before.currentIndex)
        Q_EMIT currentIndexChanged();
    if (now.nextIndex != before.nextIndex)
        Q_EMIT nextIndexChanged();
    if (now.isWaitingForStart != before.isWaitingForStart)
        Q_EMIT isWaitingForStartChanged();
    if (now.markerIndex != before.markerIndex)
        Q_EMIT markerIndexChanged();
    if (now.windowTitle != before.windowTitle)
        Q_EMIT windowTitleChanged();
}
