#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The measurements and thresholds of the main screen that decide what is
// shown, kept out of the QML so that they are tested: which layout a width
// gets, how large the time display is drawn, where a row scrolls to, when a
// row may be dragged or swiped away.
class ScreenRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ScreenRules)
    Q_PROPERTY(int wideThreshold READ wideThreshold CONSTANT FINAL)
    Q_PROPERTY(int drawerWidth READ drawerWidth CONSTANT FINAL)
    Q_PROPERTY(int startIconSize READ startIconSize CONSTANT FINAL)
    Q_PROPERTY(int scrollDurationMs READ scrollDurationMs CONSTANT FINAL)
    Q_PROPERTY(int timeDisplayMinWidth READ timeDisplayMinWidth CONSTANT FINAL)
    Q_PROPERTY(int timeDisplayMaxWidth READ timeDisplayMaxWidth CONSTANT FINAL)
    // Whether views animate movements (scrolling, rows making room, cards
    // sliding back). Tests switch this off on their engine's instance (of())
    // before they load the screens.
    Q_PROPERTY(bool animations READ animations WRITE setAnimations NOTIFY animationsChanged FINAL)

public:
    static constexpr int kWideThreshold = 720;
    static constexpr int kDrawerWidth = 280;
    static constexpr int kStartIconSize = 36;
    static constexpr int kScrollDurationMs = 300;
    static constexpr int kTimeDisplayMinWidth = 120;
    static constexpr int kTimeDisplayMaxWidth = 180;
    static constexpr double kSwipeThreshold = 0.5;

    explicit ScreenRules(QObject *parent = nullptr);

    [[nodiscard]] static int wideThreshold() { return kWideThreshold; }
    [[nodiscard]] static int drawerWidth() { return kDrawerWidth; }
    [[nodiscard]] static int startIconSize() { return kStartIconSize; }
    [[nodiscard]] static int scrollDurationMs() { return kScrollDurationMs; }
    [[nodiscard]] static int timeDisplayMinWidth() { return kTimeDisplayMinWidth; }
    [[nodiscard]] static int timeDisplayMaxWidth() { return kTimeDisplayMaxWidth; }
    [[nodiscard]] bool animations() const { return m_animations; }
    void setAnimations(bool enabled);

    // The instance that `engine` gives its QML.
    [[nodiscard]] static ScreenRules *of(QQmlEngine &engine);

    // Wide layout (permanent drawer column) only when strictly wider than 720.
    Q_INVOKABLE static bool isWide(qreal windowWidth);

    // Width of the time display for the width its half of the row offers:
    // 180 where there is room, never below 120.
    Q_INVOKABLE static qreal timeDisplayWidth(qreal offeredWidth);
    // Factor for the large digits: offered width / 180 within 0.5 .. 1.0.
    Q_INVOKABLE static qreal timeDisplayScale(qreal offeredWidth);

    // The page position that puts an item's middle at the middle of the
    // view, as far as the page's extent allows.
    Q_INVOKABLE static qreal centredScrollY(
        qreal itemY, qreal itemHeight, qreal viewHeight, qreal contentHeight);

    // A text for a one-line place (the app bar, the window title): line and
    // paragraph breaks become spaces.
    Q_INVOKABLE static QString singleLine(const QString &text);

    // Rows can be dragged to another place while the list has more than one.
    Q_INVOKABLE static bool canReorder(int rowCount);
    // A row can be swiped away unless it is the only row or it runs.
    Q_INVOKABLE static bool canSwipe(int rowCount, bool isRunning);
    // A swipe released beyond half the row's width, either way, removes it.
    Q_INVOKABLE static bool swipeRemoves(qreal offset, qreal width);

Q_SIGNALS:
    void animationsChanged();

private:
    bool m_animations = true;
};
