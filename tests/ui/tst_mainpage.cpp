/*
 * Drives the main page in a real window through ScreenHarness and checks what a user would see:
 * layout, scrolling, dragging, swiping, dialogs and repaints. A test builds its own harness with a
 * window size and a number of rows, then acts through simulated mouse and keyboard input or
 * directly on the controller in ui->state. It reads the result both from the QML items, found by
 * object name, and from the TimerRow objects behind them. Countdown time passes only when a test
 * advances the harness's scheduler, so minutes of timer run cost no waiting; animations still run
 * in real time, hence the settle(), QTRY_ and qWait calls. Row pointers and item pointers are
 * often kept across an action to prove that the same object survived it.
 */
#include "materialtheme.h"
#include "screenharness.h"
#include "timerrowmodel.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QSize>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Slots below are found and run by Qt Test through the meta-object system; a slot ending in _data
// feeds rows to the test of the same name and is not a test itself. The harness is the only
// member, so nothing else passes from one test to the next.
class TestMainPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenHarness> ui;

    // Replaces any earlier harness and returns whether the screen came up. Callers wrap the call
    // in QVERIFY so that a failure leaves the test slot itself; item() and row() dereference ui
    // and must not be used before this.
    bool show(int width, int height, int rows)
    {
        ui = std::make_unique<ScreenHarness>();
        return ui->show(width, height, rows);
    }
    // Several items can share an object name, so index picks one of them, counting from 0. A null
    // result means there is no such item, which the long list test uses to count entries.
    QQuickItem *item(const QString &name, int index = 0) const { return ui->item(name, index); }
    TimerRow *row(int index) const { return ui->state.chain().rowAt(index); }

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, also when a check failed and returned
    // early, so the window and its engine never outlive the test that made them.
    void cleanup() { ui.reset(); }

    void layoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two widths sit on either side of the switch: 720 is the last narrow width and 721
        // the first wide one.
        QTest::newRow("720: narrow") << 720 << false;
        QTest::newRow("721: wide") << 721 << true;
    }

    void layoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(show(width, 600, 2));
        QCOMPARE(item(u"menuButton"_s)->isVisible(), !wide);
        QCOMPARE(item(u"drawerColumn"_s)->isVisible(), wide);
        // The column keeps its 280 even where it is hidden, so this holds for both data rows; only
        // the page's left edge, checked next, tells whether the column takes up room.
        QCOMPARE(item(u"drawerColumn"_s)->width(), 280.0);
        const QQuickItem *page = item(u"page"_s);
        QCOMPARE(page->mapToScene(QPointF()).x(), wide ? 280.0 : 0.0);
    }

    void screenTakesTheApplicationsTheme()
    {
        // Declared before the harness is built and destroyed at the end of this function, which is
        // earlier than cleanup(). The harness therefore has to be reset here, while the theme its
        // engine was given still exists.
        MaterialTheme dark(nullptr);
        dark.setDark(true, false);
        ui = std::make_unique<ScreenHarness>();
        // Has to come before show(), so that the page finds this theme when it is loaded. That is
        // why the harness is built by hand here and not through the show() helper.
        MaterialTheme::provide(ui->engine, &dark);
        const bool shown = ui->show(800, 600, 1);
        const QColor page
            = shown ? item(u"drawerColumn"_s)->property("color").value<QColor>() : QColor();
        const QColor card
            = shown ? item(u"timerCard"_s)->property("color").value<QColor>() : QColor();
        // The colours were copied out first, because a failing check returns at once and would
        // skip a reset placed after it, leaving the engine with a destroyed theme. For the same
        // reason the result of show() is held in a variable and verified only now.
        ui.reset();
        QVERIFY(shown);
        QCOMPARE(page, QColor(0xFF121318));
        QCOMPARE(card, QColor(0xFF121318));
    }

    void resizingAcrossTheThresholdKeepsTheRows()
    {
        QVERIFY(show(721, 600, 2));
        row(1)->startTimer();
        ui->services.scheduler.advance(5s);
        // Kept to compare addresses later: a layout switch that rebuilt the list would give row 1
        // a different entry, even if it looked the same.
        QQuickItem *const before = ui->entry(1);
        ui->resize(720, 600);
        QVERIFY(item(u"menuButton"_s)->isVisible());
        QCOMPARE(ui->entry(1), before);
        QVERIFY(row(1)->isRunning());
        ui->services.scheduler.advance(5s);
        // Rows start at 3 minutes, so 5 s before the resize and 5 s after it leave 02:50. A row
        // restarted by the switch would show 02:55.
        QCOMPARE(row(1)->remainingText(), u"02:50"_s);
        ui->resize(900, 600);
        QCOMPARE(ui->entry(1), before);
        QVERIFY(row(1)->isRunning());
    }

    // The list's total and end time sit under its name in both layouts,
    // clear of the app bar's buttons.
    void totalsUnderTheListName_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 360;
        QTest::newRow("wide") << 900;
    }
    void totalsUnderTheListName()
    {
        QFETCH(int, width);
        QVERIFY(show(width, 600, 3));
        const QQuickItem *total = item(u"totalText"_s);
        const QQuickItem *end = item(u"endText"_s);
        // Three rows of 3 minutes each make 09:00. The end time stays empty until the chain runs.
        QCOMPARE(total->property("text").toString(), u"Total 09:00"_s);
        QCOMPARE(end->property("text").toString(), QString());
        ui->state.toggleChain();
        ui->services.scheduler.advance(1s);
        QCOMPARE(total->property("text").toString(), u"Total 08:59"_s);
        QVERIFY(end->property("text").toString().startsWith(u"Ends "_s));

        const QRectF bar = item(u"appBar"_s)->mapRectToScene(item(u"appBar"_s)->boundingRect());
        const QRectF title
            = item(u"titleButton"_s)->mapRectToScene(item(u"titleButton"_s)->boundingRect());
        // Joins both texts into one rectangle. The end text is measured by its implicit width,
        // which is what the text needs, so that one squeezed into a narrower item would still be
        // noticed where it runs towards the buttons.
        const QRectF line
            = total->mapRectToScene(total->boundingRect())
                  .united(end->mapRectToScene(QRectF(0, 0, end->implicitWidth(), end->height())));
        const QQuickItem *reset = item(u"resetAllButton"_s);
        QVERIFY(bar.contains(line));
        QCOMPARE_GE(line.top(), title.bottom());
        // Compares with the left edge of the reset button, since the origin of an item maps to its
        // top left corner.
        QCOMPARE_LE(line.right(), reset->mapToScene(QPointF()).x());
    }

    // An alert that cannot be heard leaves a line under the totals, inside
    // the app bar and above the rows, until an alert plays.
    void silentAlertIsToldUnderTheTotals()
    {
        QVERIFY(show(800, 600, 2));
        row(0)->setInitialDuration(2s);
        // Without the pause, the chain goes straight on to row 1 when row 0 ends. The test needs
        // this to get a second alert from one start.
        row(0)->setPauseAfter(false);
        row(1)->setInitialDuration(2s);
        QQuickItem *trouble = item(u"alertTrouble"_s);
        QQuickItem *bar = item(u"appBar"_s);
        // Remembered while the line is hidden, so that the end of the test can show that the bar
        // gives back the room it took.
        const qreal barHeight = bar->height();
        QVERIFY(!trouble->isVisible());

        // Set before the chain starts, so that the alert at the end of row 0, exactly 2 s later,
        // is the one that fails.
        ui->services.sound.failure = SoundPlayer::Failure::NoOutput;
        ui->state.toggleChain();
        ui->services.scheduler.advance(2s);
        ui->settle();
        QVERIFY(trouble->isVisible());
        QCOMPARE(item(u"alertTroubleText"_s)->property("text").toString(),
            u"Alerts cannot sound: no audio output"_s);
        // The message must reach a screen reader too, so the accessible name is compared with the
        // same text as the visible one.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(trouble);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), u"Alerts cannot sound: no audio output"_s);
        const QRectF line = trouble->mapRectToScene(trouble->boundingRect());
        const QRectF totals = item(u"totals"_s)->mapRectToScene(item(u"totals"_s)->boundingRect());
        QVERIFY(bar->mapRectToScene(bar->boundingRect()).contains(line));
        QCOMPARE_GE(line.top(), totals.bottom());
        QCOMPARE_GE(item(u"page"_s)->mapToScene(QPointF()).y(), line.bottom());
        // The chain went on to the next row.
        QVERIFY(row(1)->isRunning());

        // Clearing the failure is not what hides the line. Row 1 ends after the next 2 s, and its
        // alert, which now plays, does that.
        ui->services.sound.failure.reset();
        ui->services.scheduler.advance(2s);
        ui->settle();
        QVERIFY(!trouble->isVisible());
        QCOMPARE(bar->height(), barHeight);
    }

    void menuButtonOpensTheDrawer()
    {
        QVERIFY(show(500, 600, 1));
        // The narrow width matters: at 721 and above the menu button is hidden and could not be
        // clicked.
        QObject *drawer = ui->popup("drawer");
        QVERIFY(!drawer->property("opened").toBool());
        ui->click(item(u"menuButton"_s));
        // A popup reports opened only once its opening transition has finished, so this has to
        // wait.
        QTRY_VERIFY(drawer->property("opened").toBool());
    }

    void addTimerStopsAtTwentyFiveRows()
    {
        // One below the limit, so a single click reaches it: 24 rows become 25 and the button goes
        // dead. The second click must then change nothing, and removing one row must bring the
        // button back.
        QVERIFY(show(800, 600, 24));
        QQuickItem *add = item(u"addTimerButton"_s);
        QVERIFY(add->isEnabled());
        QCOMPARE(add->property("toolTipText").toString(), u"Add Timer"_s);
        ui->click(add);
        QCOMPARE(ui->state.rowCount(), 25);
        QVERIFY(!add->isEnabled());
        ui->click(add);
        QCOMPARE(ui->state.rowCount(), 25);
        ui->state.removeRow(3);
        ui->settle();
        QVERIFY(add->isEnabled());
    }

    void iconButtonsAreNamedByTheirTooltips()
    {
        QVERIFY(show(800, 600, 1));
        for (const auto &[name, text] : { std::pair { u"resetAllButton"_s, u"Reset Timers"_s },
                 std::pair { u"addTimerButton"_s, u"Add Timer"_s } }) {
            QQuickItem *button = item(name);
            QCOMPARE(button->property("toolTipText").toString(), text);
            // An icon has no text that a screen reader could use, so the accessible name must
            // carry the tooltip's words.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), text);
        }
    }

    void messageShowsInTheSnackbar()
    {
        QVERIFY(show(800, 600, 1));
        QQuickItem *snackbar = item(u"snackbar"_s);
        QQuickItem *fab = item(u"fab"_s);
        // The resting place, taken before the message, to prove at the end that the button comes
        // all the way down again.
        const qreal fabY = fab->y();
        QVERIFY(!snackbar->isVisible());
        Q_EMIT ui->state.message(u"Timer list loaded"_s);
        ui->settle();
        QVERIFY(snackbar->isVisible());
        QCOMPARE(item(u"snackbarText"_s)->property("text").toString(), u"Timer list loaded"_s);
        // The start button makes way.
        QVERIFY(fab->y() + fab->height() <= snackbar->y());
        // Sent while the first message still shows. The text must change at once, not after the
        // first has run its course, so there is no settle() in between.
        Q_EMIT ui->state.message(u"Copied to clipboard"_s);
        QCOMPARE(item(u"snackbarText"_s)->property("text").toString(), u"Copied to clipboard"_s);
        ui->click(snackbar);
        QVERIFY(!snackbar->isVisible());
        QCOMPARE(fab->y(), fabY);
    }

    // Every control of a row lies inside the row's card, from the narrowest
    // window up, and scrolled to its end the page leaves each of them clear
    // of the start button, also while the snackbar lifts the button. Run at
    // 100 %, 150 % and 200 % (tst_mainpage_scale15, _scale2); 800 x 500 is a
    // 1600 x 1000 screen at 200 %, 640 x 460 a 1280 x 920 one.
    void rowControlsStayInTheirCardsAndClearOfTheStartButton_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("snackbar");
        QTest::newRow("wide, two rows") << QSize(800, 500) << 2 << false;
        QTest::newRow("wide, six rows") << QSize(800, 500) << 6 << false;
        QTest::newRow("wide, six rows, snackbar") << QSize(800, 500) << 6 << true;
        QTest::newRow("widest narrow, two rows") << QSize(720, 500) << 2 << false;
        QTest::newRow("narrow, two rows") << QSize(640, 460) << 2 << false;
        // This pair brackets a change in the row's layout: at 448 the three buttons fit, and one
        // pixel less they do not. Both sides must keep the controls inside the card.
        QTest::newRow("three buttons just fit") << QSize(448, 600) << 3 << false;
        QTest::newRow("three buttons do not fit") << QSize(447, 600) << 3 << false;
        QTest::newRow("narrow, six rows, snackbar") << QSize(400, 500) << 6 << true;
        QTest::newRow("narrowest, two rows") << QSize(360, 640) << 2 << false;
        QTest::newRow("smallest window") << QSize(360, 360) << 3 << true;
    }
    void rowControlsStayInTheirCardsAndClearOfTheStartButton()
    {
        QFETCH(QSize, size);
        QFETCH(int, rows);
        QFETCH(bool, snackbar);
        QVERIFY(show(size.width(), size.height(), rows));
        if (snackbar)
            Q_EMIT ui->state.message(u"Timer list loaded"_s);
        ui->settle();
        QQuickItem *page = item(u"page"_s);
        // Scrolls by keyboard to the very end, where the last row comes closest to the start
        // button. The snackbar, if asked for, is already up, so the page has to leave room for the
        // raised button.
        QTest::keyClick(ui->window.get(), Qt::Key_End, Qt::ControlModifier);
        ui->settle();
        QCOMPARE(page->property("atYEnd").toBool(), true);

        // Scene coordinates make items with different parents comparable. The rectangle is the
        // item's own area, whatever its children paint outside it.
        const auto sceneRect = [](const QQuickItem *i) {
            return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        };
        // Builds the text for a failed check. The focus check further down passes -1 as the row,
        // because it knows the focused item but not which row it belongs to.
        const auto describe = [](int row, const QString &name, const QRectF &at) {
            return u"row %1's %2 at %3,%4 %5x%6"_s.arg(row)
                .arg(name)
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height());
        };
        const QRectF button = sceneRect(item(u"fab"_s));
        const QRectF shown = sceneRect(page);
        const QRectF window(QPointF(0, 0), QSizeF(size));
        // Counts the controls that were really compared with the start button, so that the loop
        // cannot pass by skipping all of them.
        int checked = 0;
        // Rows far out of view have no entry.
        QVERIFY(ui->entry(rows - 1));
        for (int i = 0; i < rows; ++i) {
            QQuickItem *entry = ui->entry(i);
            if (!entry)
                continue;
            const QRectF card = sceneRect(ui->item(u"timerCard"_s, 0, entry));
            // Only left and right are checked against the window: with the page scrolled, a card
            // may well reach beyond its top or bottom.
            QVERIFY(window.left() <= card.left() && card.right() <= window.right());
            for (const QString &name : { u"timerName"_s, u"timeDisplay"_s, u"rowStartButton"_s,
                     u"resetButton"_s, u"deleteButton"_s, u"pauseBox"_s }) {
                const QQuickItem *control = ui->item(name, 0, entry);
                QVERIFY2(control, qPrintable(name));
                const QRectF at = sceneRect(control);
                QVERIFY2(card.contains(at),
                    qPrintable(describe(i, name, at) + u" is not inside its card"_s));
                // A control scrolled out of view cannot be covered, so only the check against its
                // card applies to it.
                if (!at.intersects(shown))
                    continue;
                ++checked;
                QVERIFY2(!at.intersects(button),
                    qPrintable(describe(i, name, at) + u" is under the start button"_s));
            }
        }
        // The last row's delete button, beside the start button, is among
        // those looked at.
        const QQuickItem *lastDelete = ui->item(u"deleteButton"_s, 0, ui->entry(rows - 1));
        QVERIFY(sceneRect(lastDelete).intersects(shown));
        QVERIFY(checked > 0);

        // From the keyboard: each control that Tab reaches is scrolled into
        // view clear of the start button.
        QTest::keyClick(ui->window.get(), Qt::Key_Home, Qt::ControlModifier);
        ui->settle();
        int reached = 0;
        // Each row has six controls that take the focus. The extra 12 presses allow for stops
        // outside the page and keep a broken Tab order from looping forever: with 2 rows, 12 stops
        // must be reached within 24 presses.
        for (int tab = 0; tab < 12 + 6 * rows && reached < 6 * rows; ++tab) {
            QTest::keyClick(ui->window.get(), Qt::Key_Tab);
            ui->settle();
            const QQuickItem *focused = ui->window->activeFocusItem();
            // Tab also passes through controls outside the page, or may leave nothing focused.
            // Such stops use up a press but do not count.
            if (!focused || !page->isAncestorOf(focused))
                continue;
            ++reached;
            // The start button's place is read afresh at each stop and not taken from the
            // rectangle above, because the snackbar moves the button.
            const QRectF at = sceneRect(focused);
            QVERIFY2(shown.contains(at) && !at.intersects(sceneRect(item(u"fab"_s))),
                qPrintable(describe(-1, focused->objectName(), at)
                    + u" has the focus out of view or under the start button"_s));
        }
        // Fewer stops than this would mean that some control in a row cannot be reached by
        // keyboard.
        QCOMPARE(reached, 6 * rows);
    }

    void startButtonShowsWhetherARowRuns()
    {
        QVERIFY(show(800, 600, 3));
        QQuickItem *start = item(u"fab"_s);
        // The icon is a character in the button's content item. It is read again on each call, so
        // the same lambda serves before and after a click.
        const auto glyph = [start] {
            return start->property("contentItem").value<QQuickItem *>()->property("text");
        };
        QCOMPARE(glyph().toString(), u"\ue037"_s);
        ui->click(start);
        QVERIFY(row(0)->isRunning());
        QCOMPARE(glyph().toString(), u"\ue034"_s);
        // Reset acts while a row runs.
        ui->click(item(u"resetAllButton"_s));
        QVERIFY(!row(0)->isRunning());
        QCOMPARE(glyph().toString(), u"\ue037"_s);
    }

    void draggingTheFirstRowBelowTheSecond()
    {
        QVERIFY(show(800, 900, 3));
        QSignalSpy moved(ui->state.rows(), &QAbstractItemModel::rowsMoved);
        QSignalSpy saves(&ui->state, &MainController::saveRequested);
        // The row and its entry are both remembered, since the move has to carry the two along
        // together and not exchange the contents of rows that stay in place.
        TimerRow *const first = row(0);
        QQuickItem *const firstEntry = ui->entry(0);
        QQuickItem *const handle = ui->item(u"dragHandle"_s, 0, firstEntry);
        const QPoint from = ui->centreOf(handle);
        // Its lower edge just past the middle of the second row.
        const int by = int(firstEntry->height() / 2) + 10;
        const qreal secondTop = ui->entry(1)->mapToScene(QPointF()).y();
        // With false as the last argument the button stays down, so the state in mid-drag can be
        // looked at before release() drops the row.
        ui->drag(from, from + QPoint(0, by), false);
        // Under way: the dragged row follows the pointer, the second has made
        // room above it, and nothing has moved in the list yet.
        QCOMPARE(firstEntry->mapToScene(QPointF()).y(), secondTop - firstEntry->height() + by);
        QCOMPARE(ui->entry(1)->mapToScene(QPointF()).y(), secondTop - firstEntry->height());
        QCOMPARE(moved.count(), 0);
        ui->release(from + QPoint(0, by));
        // The arguments of rowsMoved are source parent, first, last, destination parent and
        // destination row. Qt names the destination as the row before which the item is inserted,
        // hence 2 for a row that ends up at index 1.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(1).toInt(), 0); // from
        QCOMPARE(moved.at(0).at(4).toInt(), 2); // to, counted before the move
        QCOMPARE(row(1), first);
        // One drag asks for one save, however many pointer moves it was made of.
        QCOMPARE(saves.count(), 1);
        // The entry itself moved with its row.
        QCOMPARE(ui->entry(1), firstEntry);
        QCOMPARE(firstEntry->property("dragging").toBool(), false);
    }

    void dragNearTheEdgeScrollsThePage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<qreal>("distance");
        QTest::newRow("short list") << 12 << 300.0;
        // Far beyond the entries made around the screen: the dragged one
        // stays and lands where it is dropped.
        QTest::newRow("long list") << 300 << 1500.0;
    }

    void dragNearTheEdgeScrollsThePage()
    {
        QFETCH(int, rows);
        QFETCH(qreal, distance);
        QVERIFY(show(800, 600, rows));
        TimerRow *const first = row(0);
        QQuickItem *page = item(u"page"_s);
        // A QPointer turns null if the view destroys the entry while it scrolls away from its row.
        // A plain pointer would be left dangling and the check below would mean nothing.
        QPointer<QQuickItem> dragged = ui->entry(0);
        const QPoint from = ui->centreOf(ui->item(u"dragHandle"_s, 0, dragged));
        // Ten pixels above the page's lower edge, and the pointer then stays there: the scrolling
        // has to go on without further mouse moves.
        const QPoint bottom(from.x(), int(page->mapToScene(QPointF(0, page->height() - 10)).y()));
        ui->drag(from, bottom, false);
        // The scrolling runs in real time and the long list has 1500 pixels to cover, so the wait
        // is allowed up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(page->property("contentY").toReal() > distance, 10000);
        QVERIFY(dragged);
        QVERIFY(dragged->property("dragging").toBool());
        const QRectF shown
            = dragged->mapRectToScene(QRectF(0, 0, dragged->width(), dragged->height()));
        QVERIFY(
            shown.intersects(page->mapRectToScene(QRectF(0, 0, page->width(), page->height()))));
        ui->release(bottom);
        const int landed = int(ui->state.rows()->indexOf(first));
        // A lower bound that assumes no exact row height: after 300 pixels the row must land
        // beyond index 1, after 1500 beyond index 7.
        QVERIFY2(landed > int(distance / 200), qPrintable(QString::number(landed)));
        QCOMPARE(ui->entry(landed)->property("dragging").toBool(), false);
    }

    void dragStartsOnlyOnTheHandle()
    {
        QVERIFY(show(800, 900, 3));
        QSignalSpy moved(ui->state.rows(), &QAbstractItemModel::rowsMoved);
        const QPoint from = ui->centreOf(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        // A whole entry height would be more than enough to move the row if the drag had begun on
        // the handle.
        ui->drag(from, from + QPoint(0, int(ui->entry(0)->height())));
        QCOMPARE(moved.count(), 0);
    }

    void swipeRemovesBeyondHalfTheWidth_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("removed");
        QTest::newRow("40 % right") << 0.4 << false;
        QTest::newRow("60 % right") << 0.6 << true;
        QTest::newRow("40 % left") << -0.4 << false;
        QTest::newRow("60 % left") << -0.6 << true;
    }

    void swipeRemovesBeyondHalfTheWidth()
    {
        QFETCH(double, fraction);
        QFETCH(bool, removed);
        QVERIFY(show(800, 900, 3));
        QSignalSpy saves(&ui->state, &MainController::saveRequested);
        TimerRow *const second = row(1);
        QQuickItem *card = ui->item(u"swipeCard"_s, 0, ui->entry(1));
        // On the card's name line, clear of the buttons, on the side the
        // swipe leaves.
        const qreal startX = card->width() * (fraction > 0 ? 0.2 : 0.8);
        const QPoint from = card->mapToScene(QPointF(startX, 20)).toPoint();
        const QPoint to = from + QPoint(int(card->width() * fraction), 0);
        ui->drag(from, to, false);
        // The card follows the pointer exactly, with no pixels lost to the distance it takes to
        // recognise a drag.
        QCOMPARE(card->x(), to.x() - from.x());
        QVERIFY(ui->item(u"swipeBackground"_s, 0, ui->entry(1))->isVisible());
        ui->release(to);
        QCOMPARE(ui->state.rowCount(), removed ? 2 : 3);
        // A negative index means that the row is no longer in the list, which shows that it was
        // the swiped row that went and not a neighbour.
        QCOMPARE(ui->state.rows()->indexOf(second) < 0, removed);
        QCOMPARE(saves.count(), removed ? 1 : 0);
        if (!removed)
            QCOMPARE(card->x(), 0.0);
    }

    void runningRowStaysPutButCanBeDragged()
    {
        QVERIFY(show(800, 900, 3));
        row(0)->startTimer();
        ui->settle();
        QQuickItem *const entry = ui->entry(0);
        QQuickItem *card = ui->item(u"swipeCard"_s, 0, entry);
        // From 20 % to 90 % of the width, well past the half that removes an idle row. A running
        // row must not even begin to follow.
        const QPoint from = card->mapToScene(QPointF(card->width() * 0.2, 20)).toPoint();
        ui->drag(from, from + QPoint(int(card->width() * 0.7), 0), false);
        QCOMPARE(card->x(), 0.0);
        ui->release(from + QPoint(int(card->width() * 0.7), 0));
        QCOMPARE(ui->state.rowCount(), 3);

        const QPoint handle = ui->centreOf(ui->item(u"dragHandle"_s, 0, entry));
        // Two entry heights take the row from the first place to the third. It keeps running on
        // the way, and the flags afterwards show that only its position changed.
        ui->drag(handle, handle + QPoint(0, int(entry->height() * 2)));
        QCOMPARE(ui->state.rows()->indexOf(row(2)), 2);
        QCOMPARE(ui->entry(2), entry);
        QVERIFY(row(2)->isRunning());
        QCOMPARE(ui->state.runningFlags(), (QList<bool> { false, false, true }));
    }

    void singleRowHasNoHandleAndDoesNotSwipe()
    {
        QVERIFY(show(800, 600, 1));
        QQuickItem *const entry = ui->entry(0);
        QQuickItem *handle = ui->item(u"dragHandle"_s, 0, entry);
        // The handle keeps its width while its icon, its first child, is hidden, so the rest of
        // the row does not shift when a second row makes dragging possible.
        QCOMPARE(handle->width(), 48.0);
        QVERIFY(!handle->childItems().first()->isVisible());
        QQuickItem *card = ui->item(u"swipeCard"_s, 0, entry);
        const QPoint from = card->mapToScene(QPointF(card->width() * 0.2, 20)).toPoint();
        ui->drag(from, from + QPoint(int(card->width() * 0.7), 0), false);
        QCOMPARE(card->x(), 0.0);
        ui->release(from + QPoint(int(card->width() * 0.7), 0));
        QCOMPARE(ui->state.rowCount(), 1);

        ui->state.addTimer();
        ui->settle();
        QVERIFY(handle->childItems().first()->isVisible());
    }

    void nextMarkerOnTheRowToStart()
    {
        QVERIFY(show(800, 900, 3));
        const auto markers = [this] {
            QList<bool> shown;
            for (int i = 0; i < 3; ++i)
                shown.append(ui->item(u"nextMarker"_s, 0, ui->entry(i))->isVisible());
            return shown;
        };
        // With nothing running the marker stands on the first row; starting another row takes it
        // there, and there is never more than one.
        QCOMPARE(markers(), (QList<bool> { true, false, false }));
        row(1)->startTimer();
        ui->settle();
        QCOMPARE(markers(), (QList<bool> { false, true, false }));
    }

    void pickerOpensAtThePausedRowsTime()
    {
        QVERIFY(show(800, 900, 2));
        row(0)->setInitialDuration(300s);
        row(0)->startTimer();
        // 300 s less 167 s leaves 133 s, so the wheels must stand at 2 minutes and 13 seconds, the
        // time left and not the 5 minutes that were set.
        ui->services.scheduler.advance(167s);
        row(0)->stopTimer();
        ui->settle();
        ui->click(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        QTRY_VERIFY(ui->isOpen("picker"));
        QObject *picker = ui->popup("picker");
        QCOMPARE(item(u"minuteWheel"_s)->property("currentIndex").toInt(), 2);
        QCOMPARE(item(u"secondWheel"_s)->property("currentIndex").toInt(), 13);
        QVERIFY(
            item(u"cancelButton"_s)->mapToScene({}).x() < item(u"setButton"_s)->mapToScene({}).x());
        // Created only now, so that nothing done to set up the row is counted, just the save
        // caused by the Set button.
        QSignalSpy saves(&ui->state, &MainController::saveRequested);
        ui->click(item(u"setButton"_s));
        QTRY_VERIFY(!picker->property("visible").toBool());
        // The time accepted in the picker becomes the row's full duration as well as what remains,
        // so the earlier 5 minutes are gone.
        QCOMPARE(row(0)->durationText(), u"02:13"_s);
        QCOMPARE(row(0)->remainingText(), u"02:13"_s);
        QCOMPARE(saves.count(), 1);
    }

    void pickerRefusesZero()
    {
        QVERIFY(show(800, 900, 2));
        row(0)->setInitialDuration(3s);
        row(0)->startTimer();
        // Runs the row down to nothing, so that the picker opens at zero and Set can be pressed
        // without turning the wheels.
        ui->services.scheduler.advance(3s);
        ui->settle();
        ui->click(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        QTRY_VERIFY(ui->isOpen("picker"));
        QObject *picker = ui->popup("picker");
        ui->click(item(u"setButton"_s));
        QObject *alert = picker->property("zeroAlert").value<QObject *>();
        QTRY_VERIFY(alert->property("opened").toBool());
        QVERIFY(picker->property("visible").toBool());
        // Other dialogs have an okButton too, so the search is limited to the alert. Its content
        // item's parent is the popup's own item, which also holds the buttons outside the content.
        ui->click(ui->item(
            u"okButton"_s, 0, alert->property("contentItem").value<QQuickItem *>()->parentItem()));
        QTRY_VERIFY(!alert->property("visible").toBool());
        // Closing the alert leads back to the picker, still open for another try, and the row
        // keeps its 3 s.
        QVERIFY(picker->property("visible").toBool());
        QCOMPARE(row(0)->initialDuration(), 3s);
    }

    void keyboardRunsTheChainUnlessADialogIsOpen()
    {
        QVERIFY(show(800, 600, 2));
        QTest::keyClick(ui->window.get(), Qt::Key_Space);
        QVERIFY(row(0)->isRunning());
        QTest::keyClick(ui->window.get(), Qt::Key_Space);
        QVERIFY(!row(0)->isRunning());
        // Outside a dialog the shortcut adds a row, from 2 to 3. The same key is pressed again
        // below with the dialog open and must then leave the count at 3.
        QTest::keyClick(ui->window.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 3);

        ui->click(item(u"titleButton"_s));
        QObject *dialog = ui->popup("listNameDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(ui->window.get(), Qt::Key_Space);
        QTest::keyClick(ui->window.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!row(0)->isRunning());
        QCOMPARE(ui->state.rowCount(), 3);
        // The space went into the name.
        QCOMPARE(item(u"nameField"_s)->property("text").toString(), u" "_s);
    }

    void listNameDialogRefusesWhatTheRulesRefuse()
    {
        QVERIFY(show(800, 600, 1));
        // Gives the dialog a name that is already taken, to be typed below.
        ui->state.setHistoryNames({ u"Morning"_s });
        QSignalSpy saves(&ui->state, &MainController::saveRequested);
        ui->click(item(u"titleButton"_s));
        QObject *dialog = ui->popup("listNameDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem *field = item(u"nameField"_s);
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), u"Rudozu"_s);

        // The prefilled name is selected: typing replaces it.
        ui->type(u"Morning"_s);
        ui->settle();
        QCOMPARE(item(u"errorLine"_s)->property("text").toString(),
            u"A timer list with this name already exists"_s);
        QVERIFY(!item(u"okButton"_s)->isEnabled());
        // Return must respect the disabled button: the dialog stays open and nothing is saved.
        QTest::keyClick(ui->window.get(), Qt::Key_Return);
        QVERIFY(dialog->property("visible").toBool());

        // Typed after the refused name, making it "Morning run" with two spaces at the end. The
        // name is no longer taken, and the trailing spaces are dropped when it is stored.
        ui->type(u" run  "_s);
        ui->settle();
        QVERIFY(item(u"okButton"_s)->isEnabled());
        QTest::keyClick(ui->window.get(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(ui->state.listName(), u"Morning run"_s);
        QCOMPARE(saves.count(), 1);
    }

    void timerNameDialogRenamesOnEnterOnly()
    {
        QVERIFY(show(800, 600, 1));
        QQuickItem *name = ui->item(u"timerName"_s, 0, ui->entry(0));
        ui->click(name);
        // The list name dialog has a field of the same name, so the one now showing is asked for.
        QQuickItem *field = ui->visibleItem(u"nameField"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), u"Timer 1"_s);
        ui->type(u"Tea"_s);
        // Escape throws away the typed name, so the row is still called Timer 1.
        QTest::keyClick(ui->window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!ui->visibleItem(u"nameField"_s));
        QCOMPARE(row(0)->timerName(), u"Timer 1"_s);

        ui->click(name);
        QTRY_VERIFY(
            ui->visibleItem(u"nameField"_s) && ui->visibleItem(u"nameField"_s)->hasActiveFocus());
        // One character over the limit of 50: Return is refused, and after one Backspace the same
        // key accepts the name. The stored name being exactly 50 long also shows that the typing
        // replaced the old one.
        ui->type(QString(51, u'x'));
        ui->settle();
        QCOMPARE(ui->visibleItem(u"errorLine"_s)->property("text").toString(),
            u"Exceeds 50 characters"_s);
        QTest::keyClick(ui->window.get(), Qt::Key_Return);
        QCOMPARE(row(0)->timerName(), u"Timer 1"_s);
        QTest::keyClick(ui->window.get(), Qt::Key_Backspace);
        QTest::keyClick(ui->window.get(), Qt::Key_Return);
        ui->settle();
        QCOMPARE(row(0)->timerName(), QString(50, u'x'));
    }

    void windowTitleFollowsTheState()
    {
        QVERIFY(show(800, 600, 2));
        // Starts from a title that differs from the expected one, so that the next check can only
        // pass if the state really sets it.
        ui->window->setTitle(u"rudozu"_s);
        ui->state.setApplicationName(u"Vuzozaz"_s);
        QCOMPARE(ui->window->title(), u"Vuzozaz"_s);
        // The line break has to become a space, as the title is a single line. One second into 3
        // minutes gives 02:59.
        row(1)->rename(u"Two\nlines"_s);
        row(1)->startTimer();
        ui->services.scheduler.advance(1s);
        QCOMPARE(ui->window->title(), u"02:59 Two lines \u2014 Vuzozaz"_s);
        row(1)->stopTimer();
        QCOMPARE(ui->window->title(), u"Vuzozaz"_s);
    }

    void startedRowIsBroughtIntoTheMiddle()
    {
        QVERIFY(show(800, 600, 12));
        QQuickItem *page = item(u"page"_s);
        QCOMPARE(page->property("contentY").toReal(), 0.0);
        row(8)->startTimer();
        ui->settle();
        // Looked up only after the page has scrolled, since a row far from view may have had no
        // entry before.
        QQuickItem *entry = ui->entry(8);
        // Mapped to the page itself and not to its moving content, so the result is the distance
        // from the top of the visible area.
        const qreal middle = entry->mapToItem(page, QPointF(0, entry->height() / 2)).y();
        QCOMPARE(qRound(middle), qRound(page->height() / 2));
        // The last row can only come as far as the end of the page.
        row(11)->startTimer();
        ui->settle();
        // The largest contentY there is: the height of all content less the part that is visible.
        const qreal end = page->property("contentHeight").toReal() - page->height();
        QCOMPARE(page->property("contentY").toReal(), end);

        // A new row is brought into view as soon as it is there.
        ui->state.resetAllTimers();
        ui->settle();
        QCOMPARE(page->property("contentY").toReal(), 0.0);
        ui->click(item(u"addTimerButton"_s));
        // Taken again after the click, because the new row makes the content longer and moves the
        // end further down.
        const qreal newEnd = page->property("contentHeight").toReal() - page->height();
        QVERIFY(newEnd > end);
        QCOMPARE(page->property("contentY").toReal(), newEnd);
    }

    // Entries exist for what is on screen and a little around it; a row keeps
    // its countdown while its entry is gone.
    void longListMakesEntriesOnlyForWhatIsShown()
    {
        QVERIFY(show(800, 600, 2000));
        QQuickItem *page = item(u"page"_s);
        // Asks for the entries by rising index until there is none, so the result is the number
        // that exist at this moment, not the number of rows.
        const auto entryCount = [this] {
            int count = 0;
            while (item(u"timerEntry"_s, count))
                ++count;
            return count;
        };
        QVERIFY2(entryCount() <= 15, qPrintable(QString::number(entryCount())));
        row(1)->startTimer();
        ui->services.scheduler.advance(5s);
        QCOMPARE(ui->item(u"timeDisplay"_s, 0, ui->entry(1))->property("remainingText").toString(),
            u"02:55"_s);

        // Jumps straight to the end instead of scrolling, which leaves row 1 far enough away for
        // its entry to be dropped.
        page->setProperty("contentY", page->property("contentHeight").toReal() - page->height());
        ui->settle();
        QVERIFY2(entryCount() <= 15, qPrintable(QString::number(entryCount())));
        QVERIFY(!ui->entry(1));
        QQuickItem *last = ui->entry(1999);
        QVERIFY(last);
        const auto sceneRect = [](const QQuickItem *i) {
            return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        };
        QVERIFY(sceneRect(last).intersects(sceneRect(page)));
        // These 5 s pass while row 1 has no entry. Together with the 5 s before the jump they make
        // the 02:50 read from its new entry below, so the countdown belongs to the TimerRow and
        // not to the item.
        ui->services.scheduler.advance(5s);

        page->setProperty("contentY", 0);
        ui->settle();
        QVERIFY(ui->entry(1));
        QVERIFY(row(1)->isRunning());
        QCOMPARE(ui->item(u"timeDisplay"_s, 0, ui->entry(1))->property("remainingText").toString(),
            u"02:50"_s);
    }

    void idleScreenDrawsNothing()
    {
        QVERIFY(show(800, 600, 25));
        for (int i = 0; i < 25; ++i)
            row(i)->setInitialDuration(1s);
        ui->settle();
        // The window emits this signal once for each frame it prepares, so its count is the number
        // of frames drawn.
        QSignalSpy frames(ui->window.get(), &QQuickWindow::beforeSynchronizing);
        // The controls' own short transitions at start-up end by themselves.
        QTest::qWait(1000);
        frames.clear();
        QTest::qWait(500);
        QCOMPARE(frames.count(), 0);

        // A blinking row pulses, and only while it blinks.
        ui->state.toggleChain();
        // The rows were cut to 1 s so that the first is over after this step and the second begins
        // to blink.
        ui->services.scheduler.advance(1s);
        QVERIFY(row(1)->isBlinking());
        frames.clear();
        QTest::qWait(300);
        // A low bound on purpose: it tells a running animation from a stray repaint without
        // depending on the machine's frame rate.
        QVERIFY(frames.count() > 3);
        ui->state.resetAllTimers();
        QVERIFY(!row(1)->isBlinking());
        ui->settle();
        // Lets the transitions set off by the reset die away before the count starts again, so
        // that only lasting repaints would show.
        QTest::qWait(500);
        frames.clear();
        QTest::qWait(500);
        QCOMPARE(frames.count(), 0);
    }

    void runningRowsTimeDisplayOpensNothing()
    {
        QVERIFY(show(800, 900, 2));
        row(0)->startTimer();
        ui->settle();
        // The same click opens the picker on a paused row; on a running one it must do nothing.
        ui->click(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        QVERIFY(!ui->isOpen("picker"));
    }
};

// Supplies main(), which creates the application and runs the slots. The moc output has to be
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestMainPage)
#include "tst_mainpage.moc"
