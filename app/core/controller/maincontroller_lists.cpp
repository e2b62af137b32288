// The main screen's saved list and history, and the exchange of lists:
// MainController as the CurrentList of SavedState and ListExchange.

#include "maincontroller.h"

#include "listexchange.h"
#include "savedstate.h"
#include "timerrow.h"
#include "timerrowmodel.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

// The QtInfoMsg threshold leaves debug output of this category off by default, while the warnings
// written below appear.
Q_LOGGING_CATEGORY(lcLists, "rudozu.lists", QtInfoMsg)

void MainController::useLists(SavedState &savedState, ListExchange &exchange)
{
    // Until this runs, the other methods here find null pointers and do nothing or return a
    // default, so the controller also works without saved lists.
    m_savedState = &savedState;
    m_listExchange = &exchange;
    connect(this, &MainController::saveRequested, &savedState, &SavedState::saveState);
    connect(&savedState, &SavedState::historyChanged, this,
        [this, saved = &savedState] { setHistoryNames(saved->historyNames()); });
    connect(&savedState, &SavedState::tutorialRequested, this, &MainController::tutorialRequested);
    connect(
        &savedState, &SavedState::savesFailingChanged, this, &MainController::savesFailingChanged);
    // The state may have been failing before the connection above existed. That change was missed,
    // so the signal is sent once by hand.
    if (savedState.savesFailing())
        Q_EMIT savesFailingChanged();
    connect(
        &savedState, &SavedState::replacementUndoChanged, this, &MainController::listUndoChanged);
    // The names are captured by value because the inner lambda runs from the event loop, after
    // this signal's arguments are gone.
    connect(&savedState, &SavedState::listsLeftHistory, this, [this](const QStringList &names) {
        // After the event: an import tells that the list was loaded first.
        QMetaObject::invokeMethod(
            this,
            [this, names] {
                if (!m_savedState)
                    return;
                // A change in the same event has ended the offer: told all
                // the same, without Undo.
                if (m_savedState->isReplacementUndoOffered())
                    Q_EMIT listLeftHistory(leftHistoryText(names));
                else
                    showMessage(leftHistoryText(names));
            },
            Qt::QueuedConnection);
    });
}

QString MainController::leftHistoryText(const QStringList &names)
{
    if (names.size() == 1)
        return tr("“%1” left the history", "messages.leftHistory").arg(names.first());
    // The count fills %n and the joined names fill %1: "Tea" and "Eggs" give "2 lists left the
    // history: Tea, Eggs". The separator is translatable too.
    return tr("%n lists left the history: %1", "messages.listsLeftHistory", int(names.size()))
        .arg(names.join(tr(", ", "messages.nameSeparator")));
}

bool MainController::savesFailing() const
{
    return m_savedState && m_savedState->savesFailing();
}

bool MainController::saveBeforeClose()
{
    // With no saved state there is nothing to lose, so closing may go ahead.
    if (!m_savedState)
        return true;
    // Flushing comes before the question, so that the answer can take in a failure of this last
    // write.
    m_savedState->flush();
    return !m_savedState->savesFailing();
}

void MainController::createNewList()
{
    if (m_savedState)
        m_savedState->createNewList();
}

void MainController::restoreTimerList(int historyIndex)
{
    // Valid indexes run from 0 to size - 1: with three entries, 3 and -1 are both ignored. The
    // null test has to stay first, since the size is read through the pointer.
    if (!m_savedState || historyIndex < 0
        || std::size_t(historyIndex) >= m_savedState->history().size())
        return;
    m_savedState->restoreTimerList(m_savedState->history().at(std::size_t(historyIndex)));
}

void MainController::removeFromHistory(int historyIndex)
{
    if (!m_savedState || historyIndex < 0
        || std::size_t(historyIndex) >= m_savedState->history().size())
        return;
    // Removal goes by the entry's name, whereas restoring hands over the entry itself.
    m_savedState->removeFromHistory(m_savedState->history().at(std::size_t(historyIndex)).name);
}

bool MainController::undoListReplacement()
{
    if (!m_savedState)
        return false;
    // Only a completed undo returns true. Changed lists are explained to the user, while having
    // nothing to undo stays silent.
    switch (m_savedState->undoReplacement()) {
    case SavedState::Undo::Undone:
        return true;
    case SavedState::Undo::ListsChanged:
        showMessage(tr("Cannot undo: the lists have changed since", "messages.undoStale"));
        return false;
    case SavedState::Undo::NothingToUndo:
        break;
    }
    return false;
}

bool MainController::hasListUndo() const
{
    return m_savedState && m_savedState->hasReplacementUndo();
}

bool MainController::listUndoOffered() const
{
    return m_savedState && m_savedState->isReplacementUndoOffered();
}

void MainController::handleExport()
{
    if (m_listExchange)
        m_listExchange->handleExport();
}

void MainController::handleImport()
{
    if (m_listExchange)
        m_listExchange->handleImport();
}

std::vector<TimerEntry> MainController::timerEntries() const
{
    std::vector<TimerEntry> entries;
    entries.reserve(std::size_t(m_chain.rowCount()));
    for (int i = 0; i < m_chain.rowCount(); ++i) {
        const TimerRow *row = m_chain.rowAt(i);
        // The braces fill TimerEntry by position, so this order must match its members. The
        // initial duration is taken, so a timer's progress is not part of the entry.
        entries.push_back({ row->initialDuration(), row->pauseAfter(), row->timerName() });
    }
    return entries;
}

void MainController::replaceList(
    const QString &name, const std::vector<nlohmann::ordered_json> &entries)
{
    setListName(name);
    // Each new row reads the entry at its own index. The lambda holds the entries by reference, so
    // it must not be kept beyond this call. The catch sits inside it, so that one bad entry does
    // not stop the replacement.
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
    // Sent after the name and rows are set, and also when some entries could not be read.
    Q_EMIT listReplaced();
}

void MainController::showMessage(const QString &text)
{
    Q_EMIT message(text);
}
