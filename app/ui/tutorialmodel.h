#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class PreferencesStore;

// The tutorial's record in the preferences: once it has been finished or
// skipped it is not shown by itself again. Nothing is written while it runs,
// so a program closed mid-tutorial shows it again at the next start.
class TutorialModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application root")
    Q_DISABLE_COPY_MOVE(TutorialModel)

public:
    explicit TutorialModel(PreferencesStore &preferences, QObject *parent = nullptr);

    // Finishing and skipping record the same thing. A failed write is
    // logged; the tutorial then shows again at the next start.
    Q_INVOKABLE void markShown();

private:
    PreferencesStore &m_preferences;
};

// How far one showing of the tutorial has come: a number of marks shown one
// after another. Going on past the last mark, or skipping, ends it and says
// so once.
class TutorialProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(TutorialProgress)
    // The mark shown, counted from 0; -1 while the tutorial does not show.
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool running READ isRunning NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool lastStep READ isLastStep NOTIFY stepChanged FINAL)

public:
    explicit TutorialProgress(QObject *parent = nullptr);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] bool isRunning() const { return m_step >= 0; }
    [[nodiscard]] bool isLastStep() const { return isRunning() && m_step == m_count - 1; }

    // Shows the first of `count` marks, also while it runs; no marks end it
    // at once.
    Q_INVOKABLE void start(int count);
    // Goes to the next mark, or ends after the last one.
    Q_INVOKABLE void advance();
    // Ends it at once.
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void stepChanged();
    // Finished or skipped: the tutorial has been seen.
    void ended();

private:
    void finish();

    int m_step = -1;
    int m_count = 0;
};

// The rectangle of an item in the coordinates of another one, kept up to
// date from the change signals of the item, of the other one and of their
// ancestors (a scrolled list moves its content item, a window that changes
// size moves the layout), without looking at it on a timer. Scales and
// rotations of the ancestors are not followed.
class TrackedRect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(TrackedRect)
    // The item followed; null for none.
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged FINAL)
    // The item in whose coordinates the rectangle is given.
    Q_PROPERTY(QQuickItem *frame READ frame WRITE setFrame NOTIFY frameChanged FINAL)
    // Empty while there is no item or it is hidden.
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged FINAL)
    // Whether the item is there and shows.
    Q_PROPERTY(bool valid READ isValid NOTIFY rectChanged FINAL)

public:
    explicit TrackedRect(QObject *parent = nullptr);
    ~TrackedRect() override;

    [[nodiscard]] QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    [[nodiscard]] QQuickItem *frame() const { return m_frame; }
    void setFrame(QQuickItem *frame);
    [[nodiscard]] QRectF rect() const { return m_rect; }
    [[nodiscard]] bool isValid() const { return m_valid; }

Q_SIGNALS:
    void itemChanged();
    void frameChanged();
    void rectChanged();

private:
    // Connects to the item's and the frame's chains of ancestors anew.
    void watch();
    void watchChain(QQuickItem *from);
    void update();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_frame;
    QList<QMetaObject::Connection> m_connections;
    QRectF m_rect;
    bool m_valid = false;
};
