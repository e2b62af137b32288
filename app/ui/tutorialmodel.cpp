/*
 * Stores that the tutorial was seen, steps through its marks and follows an item's rectangle in
 * another item's coordinates. TutorialProgress writes nothing itself: its end goes out as ended(),
 * and the record is made by markShown(). In TrackedRect, a new item, frame or parent leads to
 * watch(), which rebuilds the connections and finishes with update(); moves, resizes and
 * visibility changes go to update() directly.
 */
#include "tutorialmodel.h"

#include "preferencesstore.h"
#include "savedstate.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTutorial, "rudozu.tutorial", QtInfoMsg)

TutorialModel::TutorialModel(PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{ }

void TutorialModel::markShown()
{
    if (!m_preferences.setBool(SavedState::tutorialShownKey, true))
        qCWarning(lcTutorial) << "the tutorial's record did not reach the disk";
}

TutorialProgress::TutorialProgress(QObject *parent)
    : QObject(parent)
{ }

void TutorialProgress::start(int count)
{
    if (count <= 0) {
        if (isRunning())
            finish();
        return;
    }
    m_count = count;
    m_step = 0;
    Q_EMIT stepChanged();
}

void TutorialProgress::advance()
{
    if (!isRunning())
        return;
    // With a count of 3 the steps are 0, 1 and 2; advancing from 2 finds 3 >= 3 and ends.
    if (m_step + 1 >= m_count) {
        finish();
        return;
    }
    ++m_step;
    Q_EMIT stepChanged();
}

void TutorialProgress::skip()
{
    if (isRunning())
        finish();
}

void TutorialProgress::finish()
{
    // Reset before the signals go out, so that a slot calling skip() or advance() finds nothing
    // running and ended() is not emitted twice.
    m_step = -1;
    m_count = 0;
    Q_EMIT stepChanged();
    Q_EMIT ended();
}

TrackedRect::TrackedRect(QObject *parent)
    : QObject(parent)
{ }

TrackedRect::~TrackedRect()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

void TrackedRect::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    m_item = item;
    watch();
    Q_EMIT itemChanged();
}

void TrackedRect::setFrame(QQuickItem *frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    watch();
    Q_EMIT frameChanged();
}

void TrackedRect::watch()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    watchChain(m_item);
    watchChain(m_frame);
    update();
}

void TrackedRect::watchChain(QQuickItem *from)
{
    for (QQuickItem *i = from; i; i = i->parentItem()) {
        const auto changed = [this] { update(); };
        // Ancestors common to item and frame are connected twice; the second update() finds the
        // same rectangle and emits nothing.
        m_connections << connect(i, &QQuickItem::xChanged, this, changed)
                      << connect(i, &QQuickItem::yChanged, this, changed)
                      << connect(i, &QQuickItem::widthChanged, this, changed)
                      << connect(i, &QQuickItem::heightChanged, this, changed)
                      << connect(i, &QQuickItem::visibleChanged, this, changed)
                      // A new parent is a new chain.
                      << connect(i, &QQuickItem::parentChanged, this, &TrackedRect::watch)
                      << connect(i, &QObject::destroyed, this, &TrackedRect::watch);
    }
}

void TrackedRect::update()
{
    // isVisible() also turns false when an ancestor is hidden.
    const bool valid = m_item && m_frame && m_item->isVisible();
    const QRectF rect = valid
        ? m_item->mapRectToItem(m_frame, QRectF(0, 0, m_item->width(), m_item->height()))
        : QRectF();
    if (valid == m_valid && rect == m_rect)
        return;
    m_valid = valid;
    m_rect = rect;
    Q_EMIT rectChanged();
}
