// The main screen's saved list and history, and the exchange of lists:
// MainController as the CurrentList of SavedState, ListExchange and
// IncomingLinks.

#include "maincontroller.h"

#include "timerrow.h"
#include "incominglinks.h"
#include "listexchange.h"
#include "localesettings.h"
#include "savedstate.h"
#include "timerrowmodel.h"
#include "translations.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcLists, "rudozu.lists", QtInfoMsg)

void MainController::onCreated(const ListServices &services)
{
    if (m_savedState || m_disposed || !services.preferences || !services.prompts
        || !services.clipboard || !services.links)
        return;
    m_savedState = std::make_unique<SavedState>(*services.preferences, *this, *services.prompts);
    m_listExchange = std::make_unique<ListExchange>(
        *this, *m_savedState, *services.prompts, *services.clipboard);
    connect(this, &MainController::saveRequested, m_savedState.get(), &SavedState::saveState);
    connect(m_savedState.get(), &SavedState::historyChanged, this,
        [this] { setHistoryNames(m_savedState->historyNames()); });
    connect(m_savedState.get(), &SavedState::tutorialRequested, this,
        &MainController::tutorialRequested);
    connect(m_savedState.get(), &SavedState::listLeftHistory, this, [this](const QString &name) {
        // After the event: an import tells that the list was loaded first.
        QMetaObject::invokeMethod(
            this,
            [this, name] {
                if (m_disposed || !m_savedState)
                    return;
                const std::optional<TimerList> &left = m_savedState->leftList();
                if (left && left->name == name)
                    Q_EMIT listLeftHistory(locale().translations().messages.leftHistory(name));
            },
            Qt::QueuedConnection);
    });

    // A link can only ever import a list; one that arrives before the saved
    // list has been loaded waits for it.
    ListExchange *exchange = m_listExchange.get();
    m_deepLinks = std::make_unique<IncomingLinks>(
        [exchange](nlohmann::ordered_json payload) { exchange->receiveList(std::move(payload)); });
    m_deepLinks->setupMethodChannel();
    m_deepLinks->initialize(*services.links);

    m_savedState->loadStateAndInitializeTutorial();
}

void MainController::dispose()
{
    if (m_disposed)
        return;
    if (m_deepLinks)
        m_deepLinks->dispose();
    if (m_savedState)
        m_savedState->flush();
    m_disposed = true;
}

void MainController::createNewList()
{
    if (m_savedState && !m_disposed)
        m_savedState->createNewList();
}

void MainController::restoreTimerList(int historyIndex)
{
    if (!m_savedState || m_disposed || historyIndex < 0
        || std::size_t(historyIndex) >= m_savedState->history().size())
        return;
    m_savedState->restoreTimerList(m_savedState->history().at(std::size_t(historyIndex)));
}

void MainController::removeFromHistory(int historyIndex)
{
    if (!m_savedState || m_disposed || historyIndex < 0
        || std::size_t(historyIndex) >= m_savedState->history().size())
        return;
    m_savedState->removeFromHistory(m_savedState->history().at(std::size_t(historyIndex)).name);
}

bool MainController::bringBackLeftList()
{
    return m_savedState && !m_disposed && m_savedState->bringBackLeftList();
}

void MainController::forgetLeftList()
{
    if (m_savedState)
        m_savedState->forgetLeftList();
}

void MainController::handleExport()
{
    if (m_listExchange && !m_disposed)
        m_listExchange->handleExport();
}

void MainController::handleImport()
{
    if (m_listExchange && !m_disposed)
        m_listExchange->handleImport();
}

std::vector<TimerEntry> MainController::timerEntries() const
{
    std::vector<TimerEntry> entries;
    entries.reserve(std::size_t(m_chain.rowCount()));
    for (int i = 0; i < m_chain.rowCount(); ++i) {
        const TimerRow *row = m_chain.rowAt(i);
        entries.push_back({ row->initialDuration(), row->pauseAfter(), row->timerName() });
    }
    return entries;
}

void MainController::replaceList(
    const QString &name, const std::vector<nlohmann::ordered_json> &entries)
{
    setListName(name);
    m_chain.replaceRows(int(entries.size()), [&entries](TimerRow &row, int index) {
        try {
            row.fromJson(entries[std::size_t(index)]);
        } catch (const std::exception &e) {
            // The row keeps what it could not read; the others read theirs.
            qCWarning(lcLists).noquote()
                << u"Timer entry %1 cannot be read: %2"_s.arg(index + 1).arg(
                       QString::fromUtf8(e.what()));
        }
    });
    Q_EMIT listReplaced();
}

void MainController::showMessage(const QString &text)
{
    Q_EMIT message(text);
}

const LocaleSettings &MainController::locale() const
{
    return *m_services.timers.locale;
}
