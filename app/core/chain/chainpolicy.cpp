/*
 * Turns the chain's signals and the application's state into a wake lock and background
 * notifications. A change of activity sets the lock and then goes through follow(), which compares
 * the chain with two remembered keys and the table of sent notifications, cancels the entries that
 * no longer hold and schedules one for the running row. Leaving the active state starts that
 * bookkeeping and returning to it wipes it, so follow() does nothing in the foreground. A pressed
 * notification button is checked against the same table before it reaches the chain.
 */
#include "chainpolicy.h"

#include "timerchain.h"
#include "timerrow.h"
#include "timerrowmodel.h"

ChainPolicy::ChainPolicy(TimerChain &chain, QPointer<WakeLock> wakeLock,
    QPointer<NotificationService> notifications, QObject *parent)
    : QObject(parent)
    , m_chain(chain)
    , m_wakeLock(std::move(wakeLock))
    , m_notifications(std::move(notifications))
{
    connect(&m_chain, &TimerChain::activityChanged, this, &ChainPolicy::onActivityChanged);
    // Rows removed or replaced without a change of activity.
    connect(&m_chain, &TimerChain::changed, this, &ChainPolicy::follow);
    if (m_notifications) {
        connect(m_notifications, &NotificationService::actionInvoked, this,
            &ChainPolicy::onActionInvoked);
    }
    // The screen may lock until a timer runs.
    updateWakelock();
}

ChainPolicy::~ChainPolicy()
{
    setWakeLock(false);
}

void ChainPolicy::updateWakelock()
{
    setWakeLock(m_chain.anyRunning() && !m_chain.isPaused());
}

void ChainPolicy::onActivityChanged()
{
    updateWakelock();
    follow();
}

void ChainPolicy::setApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        m_inBackground = false;
        updateWakelock();
        cancelAllNotifications();
        return;
    }
    setWakeLock(false);
    // Inactive, hidden or suspended: the background, once. Going from one of
    // them to another keeps what is on screen.
    if (m_inBackground) {
        follow();
        return;
    }
    // Set before scheduling, because follow() returns at once while this flag is false.
    m_inBackground = true;
    scheduleNotifications();
}

void ChainPolicy::scheduleNotifications()
{
    cancelAllNotifications();
    const TimerRow *running = m_chain.runningRow();
    // Seeds the key with the row running now, so that follow() sees no change of row and takes
    // none for completed.
    m_runningKey = running ? std::optional(running->key()) : std::nullopt;
    follow();
}

void ChainPolicy::cancelAllNotifications()
{
    m_sent.clear();
    m_runningKey.reset();
    m_completedKey.reset();
    if (m_notifications)
        m_notifications->cancelAll();
}

void ChainPolicy::follow()
{
    if (!m_inBackground || !m_notifications)
        return;
    const TimerRowModel *rows = m_chain.rows();
    const TimerRow *running = m_chain.runningRow();
    const std::optional<int> runningKey = running ? std::optional(running->key()) : std::nullopt;
    // The row that ran and now stands at zero has completed; one that stopped
    // early has not.
    if (m_runningKey && m_runningKey != runningKey) {
        // Example: key 7 ran at the last look and key 8 runs now. If row 7 stands at zero it
        // becomes the completed one and its notification may stay; if it was stopped with 5 s
        // left, m_completedKey keeps its old value. A null row counts as not completed.
        const TimerRow *before = m_chain.rowAt(rows->indexOfKey(*m_runningKey));
        if (before && before->remainingSeconds() <= std::chrono::seconds::zero())
            m_completedKey = m_runningKey;
    }
    m_runningKey = runningKey;

    bool runningHasOne = false;
    for (auto it = m_sent.begin(); it != m_sent.end();) {
        // Entries are matched by row key, since their id is only the position the row had when it
        // was scheduled.
        const int position = rows->indexOfKey(it->rowKey);
        const TimerRow *row = m_chain.rowAt(position);
        bool keep = false;
        // An empty optional equals no key, so nothing matches here while no row runs.
        if (row && it->rowKey == runningKey) {
            keep = true;
            runningHasOne = true;
        } else if (row && it->rowKey == m_completedKey && !row->isRunning()
            && row->remainingSeconds() <= std::chrono::seconds::zero()) {
            keep = stillFits(*it, position);
        }
        if (keep) {
            ++it;
        } else {
            m_notifications->cancel(it.key());
            // erase() gives the next entry, which is why the loop header does not advance.
            it = m_sent.erase(it);
        }
    }
    if (running && !runningHasOne && running->remainingSeconds() > std::chrono::seconds::zero())
        notifyFor(rows->indexOfKey(running->key()));
}

void ChainPolicy::notifyFor(int position)
{
    const TimerRow *row = m_chain.rowAt(position);
    NotificationActions actions { { NotificationService::defaultActionKey,
        tr("Open", "notification.open") } };
    QString body = row->timerName();
    // Stays empty for the last row; stillFits() then accepts the entry and onActionInvoked()
    // ignores buttons on it.
    QString offered;
    if (position + 1 < m_chain.rowCount()) {
        offered = row->pauseAfter() ? startNextKey : stopKey;
        actions.append({ offered,
            row->pauseAfter() ? tr("Start next", "notification.startNext")
                              : tr("Stop", "notification.stop") });
    } else {
        // After the last row nothing follows: there is nothing to start or
        // stop, and the list has finished.
        body += u'\n' + tr("List finished", "notification.listFinished");
    }
    // A notification scheduled earlier under this position belongs to a
    // row that moved: it is replaced.
    m_sent.insert(position, { row->key(), offered });
    m_notifications->schedule(position, tr("Timer Complete", "notification.timerComplete"), body,
        row->remainingTime(), actions);
}

bool ChainPolicy::stillFits(const Sent &sent, int position) const
{
    if (sent.actionKey == startNextKey)
        return m_chain.isPaused() && m_chain.currentIndex() == position;
    if (sent.actionKey == stopKey)
        return m_chain.anyRunning();
    return true;
}

void ChainPolicy::onActionInvoked(int id, const QString &key)
{
    if (key == NotificationService::defaultActionKey) {
        Q_EMIT raiseRequested();
        return;
    }
    const auto sent = m_sent.find(id);
    if (sent == m_sent.end() || sent->actionKey.isEmpty() || sent->actionKey != key)
        return;
    // Cleared before the chain is touched: a second press no longer matches, and a follow() caused
    // by toggleChain() does not drop the entry over its action, because stillFits() accepts an
    // empty key.
    sent->actionKey.clear();
    const int position = m_chain.rows()->indexOfKey(sent->rowKey);
    if (position < 0)
        return;
    // The button would do something else by now: leave the chain alone.
    if (key == startNextKey) {
        if (!m_chain.isPaused() || m_chain.currentIndex() != position)
            return;
    } else if (!m_chain.anyRunning()) {
        return;
    }
    m_chain.toggleChain();
}

void ChainPolicy::setWakeLock(bool enabled)
{
    if (m_wakeLock)
        m_wakeLock->setEnabled(enabled);
}
