#include "maincontroller.h"

#include "localesettings.h"
#include "savedstate.h"
#include "timerrow.h"
#include "timerrowmodel.h"
#include "translations.h"

MainController::MainController(const ChainServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_chain(services.timers)
    , m_policy(m_chain, *services.timers.locale, services.wakeLock, services.notifications)
    , m_summary(m_chain, *services.timers.clock, *services.timers.locale)
    , m_listName(SavedState::defaultListName)
{
    connect(&m_chain, &TimerChain::rowCountChanged, this, &MainController::rowCountChanged);
    connect(&m_chain, &TimerChain::anyRunningChanged, this, &MainController::anyRunningChanged);
    connect(&m_chain, &TimerChain::changed, this, &MainController::updateWindowTitle);
    connect(&m_chain, &TimerChain::scrollToIndexRequested, this,
        &MainController::scrollToIndexRequested);
    connect(&m_chain, &TimerChain::saveRequested, this, &MainController::saveRequested);
    connect(&m_policy, &ChainPolicy::raiseRequested, this, &MainController::raiseRequested);
    if (SoundPlayer *player = services.timers.soundPlayer) {
        connect(player, &SoundPlayer::alertFailed, this,
            [this](SoundPlayer::Failure failure) { setAlertFailure(failure); });
        connect(player, &SoundPlayer::alertPlayed, this, [this] { setAlertFailure({}); });
    }
    connect(services.timers.locale, &LocaleSettings::localeChanged, this, [this] {
        if (m_alertFailure)
            Q_EMIT alertTroubleChanged();
    });
}

MainController::~MainController()
{
    m_chain.disconnect(this);
}

QString MainController::alertTrouble() const
{
    if (!m_alertFailure)
        return {};
    const TranslationsAlerts &texts = m_services.timers.locale->translations().alerts;
    switch (*m_alertFailure) {
    case SoundPlayer::Failure::NoOutput:
        return texts.noOutput;
    case SoundPlayer::Failure::MissingFile:
        return texts.missingFile;
    case SoundPlayer::Failure::PlayerFailed:
        break;
    }
    return texts.playerFailed;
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
    Q_EMIT saveRequested();
}

void MainController::setHistoryNames(const QStringList &names)
{
    if (names == m_historyNames)
        return;
    m_historyNames = names;
    Q_EMIT historyNamesChanged();
}

void MainController::updateWindowTitle()
{
    const TimerRow *row = m_chain.runningRow();
    QString title = row ? row->remainingText() + u' ' + row->timerName() : QString();
    if (title == m_windowTitle)
        return;
    m_windowTitle = std::move(title);
    Q_EMIT windowTitleChanged();
}
