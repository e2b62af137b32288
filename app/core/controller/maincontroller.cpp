/*
 * Turns the reports of the chain, the policy and the sound player into what the main screen shows:
 * its own signals, a window title and a text about alerts that failed. The constructor wires the
 * sources up. From then on the title is rebuilt whenever the chain reports a change. Setters
 * compare with the stored value first, so that views hear only of real changes.
 */
#include "maincontroller.h"

#include "savedstate.h"
#include "timerrow.h"
#include "timerrowmodel.h"

using namespace Qt::StringLiterals;

MainController::MainController(const ChainServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_chain(services.timers)
    , m_policy(m_chain, services.wakeLock, services.notifications)
    , m_summary(m_chain, *services.timers.clock)
    , m_listName(SavedState::defaultListName)
{
    connect(&m_chain, &TimerChain::rowCountChanged, this, &MainController::rowCountChanged);
    connect(&m_chain, &TimerChain::anyRunningChanged, this, &MainController::anyRunningChanged);
    connect(&m_chain, &TimerChain::changed, this, &MainController::updateWindowTitle);
    connect(&m_chain, &TimerChain::scrollToIndexRequested, this,
        &MainController::scrollToIndexRequested);
    connect(&m_chain, &TimerChain::saveRequested, this, &MainController::saveRequested);
    connect(&m_policy, &ChainPolicy::raiseRequested, this, &MainController::raiseRequested);
    // Without a player nothing is connected, and the alert text stays empty.
    if (SoundPlayer *player = services.timers.soundPlayer) {
        connect(player, &SoundPlayer::alertFailed, this,
            [this](SoundPlayer::Failure failure) { setAlertFailure(failure); });
        connect(player, &SoundPlayer::alertPlayed, this, [this] { setAlertFailure({}); });
    }
}

MainController::~MainController()
{
    // The chain is declared before the title strings and so is destroyed after them; a late signal
    // from it would otherwise run updateWindowTitle() on members already gone.
    m_chain.disconnect(this);
}

QString MainController::alertTrouble() const
{
    if (!m_alertFailure)
        return {};
    switch (*m_alertFailure) {
    case SoundPlayer::Failure::NoOutput:
        return tr("Alerts cannot sound: no audio output", "alerts.noOutput");
    case SoundPlayer::Failure::MissingFile:
        return tr("Alerts cannot sound: the sound file is missing", "alerts.missingFile");
    case SoundPlayer::Failure::PlayerFailed:
        break;
    }
    return tr("Alerts cannot sound: the sound could not be played", "alerts.playerFailed");
}

void MainController::retranslate()
{
    m_summary.refresh();
    updateWindowTitle();
    // The alert text is built on each read and not stored, so the signal alone makes views fetch
    // it in the new language.
    if (m_alertFailure)
        Q_EMIT alertTroubleChanged();
}

void MainController::setAlertFailure(std::optional<SoundPlayer::Failure> failure)
{
    if (failure == m_alertFailure)
        return;
    m_alertFailure = failure;
    Q_EMIT alertTroubleChanged();
}

void MainController::setListName(const QString &name)
{
    if (name == m_listName)
        return;
    m_listName = name;
    Q_EMIT listNameChanged();
}

void MainController::renameList(const QString &name)
{
    if (name.isEmpty())
        return;
    setListName(name);
    // setListName() asks for no save itself.
    Q_EMIT saveRequested();
}

void MainController::setHistoryNames(const QStringList &names)
{
    if (names == m_historyNames)
        return;
    m_historyNames = names;
    Q_EMIT historyNamesChanged();
}

void MainController::setApplicationName(const QString &name)
{
    if (name == m_applicationName)
        return;
    m_applicationName = name;
    updateWindowTitle();
}

void MainController::updateWindowTitle()
{
    QString what;
    if (const TimerRow *row = m_chain.runningRow()) {
        what = row->remainingText() + u' ' + row->timerName();
    } else if (m_chain.isPaused()) {
        // With no marked row the index is -1 and the row null, so the title falls back to the
        // application's name.
        if (const TimerRow *waiting = m_chain.rowAt(m_chain.markerIndex()))
            what = tr("Waiting: %1", "window.waiting").arg(waiting->timerName());
    }
    // "04:59 Tea" and "Timer" give "04:59 Tea — Timer"; if either part is empty, the other stands
    // without the dash.
    QString title = what.isEmpty()    ? m_applicationName
        : m_applicationName.isEmpty() ? what
                                      : what + u" \u2014 "_s + m_applicationName;
    if (title == m_windowTitle)
        return;
    m_windowTitle = std::move(title);
    Q_EMIT windowTitleChanged();
}
