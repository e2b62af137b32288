// The main screen from the keyboard alone, the wheels of the duration picker
// with the mouse, removing and putting back rows, and the theme's colours in
// the dialogs' text fields.

#include "contrast.h"
#include "materialtheme.h"
#include "screenharness.h"
#include "timerrowmodel.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// What a key on a control is expected to do.
enum class Effect {
    StartsRow1, // the second row starts, the first does not
    StartsChain, // the first row starts
    TogglesPause1, // the second row's "Pause" box changes, nothing starts
    OpensNameDialog,
    OpensPicker,
    RemovesRow1,
};

bool isPink(const QColor &c)
{
    // The Material style's default accent, #E91E63, and its lighter tints as
    // they show in selections and underlines.
    const float hue = c.hslHueF() * 360;
    return c.hslSaturationF() > 0.4 && hue > 315 && hue < 355 && c.red() > 150;
}

} // namespace

Q_DECLARE_METATYPE(Effect)

class TestKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenHarness> ui;

    bool show(int width, int height, int rows)
    {
        ui = std::make_unique<ScreenHarness>();
        return ui->show(width, height, rows);
    }
    TimerRow *row(int index) const { return ui->state.chain().rowAt(index); }
    QQuickItem *focused() const { return ui->window->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(ui->window.get(), key, modifiers);
        ui->settle();
    }
    // Tabs until the control `name` of the row at `rowIndex` has the focus.
    bool tabTo(const QString &name, int rowIndex)
    {
        QQuickItem *target = ui->item(name, 0, ui->entry(rowIndex));
        for (int i = 0; i < 200 && focused() != target; ++i)
            key(Qt::Key_Tab);
        return focused() == target;
    }
    bool focusRingShown() const
    {
        QQuickItem *ring = ui->item(u"focusRing"_s, 0, focused());
        return ring && ring->isVisible();
    }
    QObject *popup(const char *name) const { return ui->popup(name); }
    // A turn of the mouse wheel by `angle` (120 for one notch, negative
    // towards the user).
    void wheel(QPoint at, QPoint angle)
    {
        QWheelEvent event(at, ui->window->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ui->window.get(), &event);
        ui->settle();
    }
    // The timer-name dialog's field, while the dialog is open.
    QQuickItem *openNameDialog() const { return ui->visibleItem(u"nameField"_s); }

private Q_SLOTS:
    void cleanup() { ui.reset(); }

    void tabVisitsEveryControlInOrderAndKeepsItInView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("all in view") << 3;
        // Most rows have no entry until Tab comes near them.
        QTest::newRow("beyond the window") << 12;
    }

    void tabVisitsEveryControlInOrderAndKeepsItInView()
    {
        QFETCH(const int, rows);
        QVERIFY(show(700, 400, rows));
        QQuickItem *page = ui->item(u"page"_s);
        const QStringList appBar { u"menuButton"_s, u"titleButton"_s, u"resetAllButton"_s,
            u"addTimerButton"_s };
        const QStringList rowControls { u"timerName"_s, u"timeDisplay"_s, u"rowStartButton"_s,
            u"resetButton"_s, u"deleteButton"_s, u"pauseBox"_s };
        QStringList expected = appBar;
        for (int i = 0; i < rows; ++i)
            expected += rowControls;
        expected += u"fab"_s;

        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            key(Qt::Key_Tab);
            visited += focusedName();
            QVERIFY2(focusRingShown(), qPrintable(focusedName()));
            // Whatever has the focus on the page is in view, above the start
            // button.
            if (focused()->parentItem() && page->isAncestorOf(focused())) {
                const QRectF shown = focused()->mapRectToItem(
                    page, QRectF(0, 0, focused()->width(), focused()->height()));
                QVERIFY2(shown.top() >= 0
                        && shown.bottom() <= page->height() - ui->item(u"fab"_s)->height(),
                    qPrintable(focusedName() + u" at "_s + QString::number(shown.top())));
            }
        }
        QCOMPARE(visited, expected);
        // Back again, through the last row.
        key(Qt::Key_Backtab);
        QCOMPARE(focused(), ui->item(u"pauseBox"_s, 0, ui->entry(rows - 1)));
        QVERIFY(!row(0)->isRunning());
    }

    void keysActOnTheFocusedControlOnly_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<Effect>("effect");
        const auto add = [](const QString &control, Qt::Key key, Effect effect) {
            const char *keyName = key == Qt::Key_Space ? "Space" : "Enter";
            QTest::addRow("%s %s", qPrintable(control), keyName) << control << int(key) << effect;
        };
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
            add(u"rowStartButton"_s, key, Effect::StartsRow1);
            add(u"pauseBox"_s, key, Effect::TogglesPause1);
            add(u"timerName"_s, key, Effect::OpensNameDialog);
            add(u"timeDisplay"_s, key, Effect::OpensPicker);
            add(u"deleteButton"_s, key, Effect::RemovesRow1);
            add(u"fab"_s, key, Effect::StartsChain);
        }
        // No control: only Space means something to the page.
        QTest::addRow("page Space") << QString() << int(Qt::Key_Space) << Effect::StartsChain;
    }

    void keysActOnTheFocusedControlOnly()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(Effect, effect);
        QVERIFY(show(700, 900, 3));
        const QPointer<TimerRow> second = row(1);
        if (control == u"fab"_s) {
            for (int i = 0; i < 60 && focusedName() != control; ++i)
                this->key(Qt::Key_Tab);
            QCOMPARE(focusedName(), control);
        } else if (!control.isEmpty()) {
            QVERIFY(tabTo(control, 1));
        }
        const bool pauseAfter = second->pauseAfter();
        this->key(Qt::Key(key));

        QCOMPARE(row(0)->isRunning(), effect == Effect::StartsChain);
        QCOMPARE(ui->state.rowCount(), effect == Effect::RemovesRow1 ? 2 : 3);
        if (effect == Effect::RemovesRow1)
            return;
        QCOMPARE(second->isRunning(), effect == Effect::StartsRow1);
        QCOMPARE(second->pauseAfter() != pauseAfter, effect == Effect::TogglesPause1);
        QTRY_COMPARE(openNameDialog() != nullptr, effect == Effect::OpensNameDialog);
        QTRY_COMPARE(ui->isOpen("picker"), effect == Effect::OpensPicker);
    }

    void dialogsTakeEnterAndEscape()
    {
        QVERIFY(show(700, 900, 2));
        row(0)->setInitialDuration(std::chrono::seconds(60));

        // Escape cancels the picker.
        QVERIFY(tabTo(u"timeDisplay"_s, 0));
        key(Qt::Key_Return);
        QTRY_VERIFY(ui->isOpen("picker"));
        QObject *picker = popup("picker");
        QObject *alert = picker->property("zeroAlert").value<QObject *>();
        QCOMPARE(focusedName(), u"minuteWheel"_s);
        QVERIFY(focusRingShown());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!picker->property("visible").toBool());

        // Zero: Enter asks, Enter closes the alert, the picker stays.
        QVERIFY(tabTo(u"timeDisplay"_s, 0));
        key(Qt::Key_Space);
        QTRY_VERIFY(picker->property("opened").toBool());
        key(Qt::Key_Up);
        QCOMPARE(ui->item(u"minuteWheel"_s)->property("currentIndex").toInt(), 0);
        key(Qt::Key_Return);
        QTRY_VERIFY(alert->property("opened").toBool());
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(picker->property("visible").toBool());
        QCOMPARE(row(0)->initialDuration(), std::chrono::seconds(60));
        // Escape closes the alert too.
        key(Qt::Key_Return);
        QTRY_VERIFY(alert->property("opened").toBool());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(picker->property("visible").toBool());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!picker->property("visible").toBool());

        // The list-name dialog: Escape keeps the name.
        for (int i = 0; i < 60 && focusedName() != u"titleButton"_s; ++i)
            key(Qt::Key_Tab);
        key(Qt::Key_Space);
        QObject *listName = popup("listNameDialog");
        QTRY_VERIFY(listName->property("opened").toBool());
        ui->type(u"Gym"_s);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!listName->property("visible").toBool());
        QCOMPARE(ui->state.listName(), u"Rudozu"_s);
    }

    void keyboardAloneRenamesSetsMovesRemovesAndUndoes()
    {
        QVERIFY(show(700, 600, 3));
        QSignalSpy saves(&ui->state, &MainController::saveRequested);
        TimerRow *const third = row(2);

        // Rename the third row.
        QVERIFY(tabTo(u"timerName"_s, 2));
        key(Qt::Key_Return);
        QTRY_VERIFY(openNameDialog());
        ui->type(u"Tea"_s);
        key(Qt::Key_Return);
        QTRY_VERIFY(!openNameDialog());
        QCOMPARE(third->timerName(), u"Tea"_s);
        // The focus is back where it was.
        QTRY_COMPARE(focused(), ui->item(u"timerName"_s, 0, ui->entry(2)));

        // 0:03 in the picker: minutes down to 0, seconds typed.
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
        QObject *picker = popup("picker");
        QTRY_VERIFY(picker->property("opened").toBool());
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Up);
        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), u"secondWheel"_s);
        key(Qt::Key_3);
        key(Qt::Key_Return);
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(third->initialDuration(), std::chrono::seconds(3));

        // To the top, then away, then back.
        QVERIFY(tabTo(u"rowStartButton"_s, 2));
        key(Qt::Key_Up, Qt::ControlModifier);
        key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(row(0), third);
        // The focus moved with the row.
        QCOMPARE(focused(), ui->item(u"rowStartButton"_s, 0, ui->entry(0)));
        key(Qt::Key_Up, Qt::ControlModifier); // already at the top
        QCOMPARE(row(0), third);
        key(Qt::Key_Delete);
        QCOMPARE(ui->state.rowCount(), 2);
        QVERIFY(ui->state.rows()->indexOf(third) < 0);
        // The focus went to the same control of the row now in its place.
        QCOMPARE(focused(), ui->item(u"rowStartButton"_s, 0, ui->entry(0)));
        QVERIFY(ui->item(u"snackbar"_s)->isVisible());
        QCOMPARE(
            ui->item(u"snackbarText"_s)->property("text").toString(), u"\u201cTea\u201d removed"_s);
        key(Qt::Key_Z, Qt::ControlModifier);

        QCOMPARE(ui->state.rowCount(), 3);
        const std::vector<TimerEntry> entries = ui->state.timerEntries();
        QCOMPARE(entries.at(0).name, u"Tea"_s);
        QCOMPARE(entries.at(0).duration, 3s);
        QCOMPARE(entries.at(0).pauseAfter, true);
        QCOMPARE(entries.at(1).name, u"Timer 1"_s);
        QCOMPARE(entries.at(2).name, u"Timer 2"_s);
        QVERIFY(saves.count() >= 5);
        // Saved after each change, the last being the undo.
        saves.clear();
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 3);
        QCOMPARE(saves.count(), 0);
    }

    void heldKeysKeepTheListConsistent()
    {
        QVERIFY(show(700, 600, 4));
        row(3)->startTimer();
        QVERIFY(tabTo(u"timerName"_s, 0));
        QSignalSpy removed(ui->state.rows(), &QAbstractItemModel::rowsRemoved);
        // Delete held down: the rows go one after the other, the running row
        // stays, and the last row stays.
        for (int i = 0; i < 8; ++i)
            QTest::keyPress(ui->window.get(), Qt::Key_Delete, {}, -1);
        QTest::keyRelease(ui->window.get(), Qt::Key_Delete);
        ui->settle();
        QCOMPARE(ui->state.rowCount(), 1);
        QVERIFY(row(0)->isRunning());
        QCOMPARE(removed.count(), 3);
        // The running row's delete button cannot be used.
        QVERIFY(!ui->item(u"deleteButton"_s, 0, ui->entry(0))->isEnabled());

        // Undo held down puts back the removed rows, each once.
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 4);
        QVERIFY(row(3)->isRunning());

        // Ctrl+N held down stops at 25 rows.
        for (int i = 0; i < 40; ++i)
            key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), MainController::maxRows);
        // Undo in a full list changes nothing.
        QVERIFY(tabTo(u"timerName"_s, 0));
        key(Qt::Key_Delete);
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), MainController::maxRows);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), MainController::maxRows);
    }

    // A new row's name takes the keys and is scrolled into view above the
    // start button, from Ctrl+N and from the add button alike; Enter then
    // acts on the new row.
    void newRowTakesTheFocus()
    {
        QVERIFY(show(700, 400, 8));
        QQuickItem *page = ui->item(u"page"_s);
        QQuickItem *fab = ui->item(u"fab"_s);
        const auto inView = [&](QQuickItem *item) {
            const QRectF shown
                = item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
            return shown.top() >= 0 && shown.bottom() <= page->height() - fab->height();
        };
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 9);
        QTRY_COMPARE(focused(), ui->item(u"timerName"_s, 0, ui->entry(8)));
        QTRY_VERIFY(inView(focused()));

        key(Qt::Key_Home, Qt::ControlModifier);
        ui->click(ui->item(u"addTimerButton"_s));
        QCOMPARE(ui->state.rowCount(), 10);
        QTRY_COMPARE(focused(), ui->item(u"timerName"_s, 0, ui->entry(9)));
        QTRY_VERIFY(inView(focused()));
        key(Qt::Key_Return);
        QTRY_VERIFY(openNameDialog());
        QCOMPARE(openNameDialog()->property("text").toString(), row(9)->timerName());
    }

    // After a removal the row that took its place has the focus: on its name
    // after a click, on the same control after the Delete key.
    void removalLeavesTheFocusOnTheNextRow()
    {
        QVERIFY(show(800, 900, 4));
        TimerRow *const third = row(2);
        ui->click(ui->item(u"deleteButton"_s, 0, ui->entry(1)));
        QCOMPARE(row(1), third);
        QTRY_COMPARE(focused(), ui->item(u"timerName"_s, 0, ui->entry(1)));

        TimerRow *const last = row(2);
        QVERIFY(tabTo(u"resetButton"_s, 1));
        key(Qt::Key_Delete);
        QCOMPARE(row(1), last);
        QTRY_COMPARE(focused(), ui->item(u"resetButton"_s, 0, ui->entry(1)));
        // The last row's place is taken by the one before it.
        key(Qt::Key_Delete);
        QCOMPARE(ui->state.rowCount(), 1);
        QTRY_COMPARE(focused(), ui->item(u"resetButton"_s, 0, ui->entry(0)));
    }

    // The row with the focus keeps it while it is scrolled out of sight and
    // back; Tab then goes on to the next row.
    void focusStaysOnARowScrolledAway()
    {
        QVERIFY(show(700, 400, 300));
        QVERIFY(tabTo(u"pauseBox"_s, 1));
        QQuickItem *const box = focused();
        key(Qt::Key_End, Qt::ControlModifier);
        QVERIFY(ui->entry(299));
        QCOMPARE(focused(), box);
        QVERIFY(box->hasActiveFocus());
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(focused(), box);
        key(Qt::Key_Tab);
        QCOMPARE(focused(), ui->item(u"timerName"_s, 0, ui->entry(2)));
        key(Qt::Key_Backtab);
        key(Qt::Key_Backtab);
        QCOMPARE(focused(), ui->item(u"deleteButton"_s, 0, ui->entry(1)));
    }

    // Entries made while the list scrolls up come after the others; Tab
    // still visits the rows in their order.
    void tabFollowsTheRowsAfterScrollingUp()
    {
        QVERIFY(show(700, 400, 300));
        key(Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_PageUp);
        const int above = 295;
        QVERIFY(ui->entry(above) && ui->entry(above + 1));
        QVERIFY(tabTo(u"pauseBox"_s, above));
        key(Qt::Key_Tab);
        QCOMPARE(focused(), ui->item(u"timerName"_s, 0, ui->entry(above + 1)));
        key(Qt::Key_Backtab);
        key(Qt::Key_Backtab);
        QCOMPARE(focused(), ui->item(u"deleteButton"_s, 0, ui->entry(above)));
    }

    void pageScrollsByKeys()
    {
        QVERIFY(show(700, 400, 12));
        QQuickItem *page = ui->item(u"page"_s);
        const qreal last = page->property("contentHeight").toReal() - page->height();
        key(Qt::Key_PageDown);
        QVERIFY(page->property("contentY").toReal() > page->height() / 2);
        key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(page->property("contentY").toReal(), last);
        key(Qt::Key_PageUp);
        QVERIFY(page->property("contentY").toReal() < last);
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(page->property("contentY").toReal(), 0.0);
        // Also while a control of a row has the focus.
        QVERIFY(tabTo(u"pauseBox"_s, 0));
        key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(page->property("contentY").toReal(), last);
    }

    void removalIsUndoneFromTheSnackbar()
    {
        QVERIFY(show(800, 900, 3));
        row(1)->rename(u"Stretch"_s);
        row(1)->setInitialDuration(std::chrono::seconds(75));
        row(1)->setPauseAfter(false);
        TimerRow *const third = row(2);
        QSignalSpy saves(&ui->state, &MainController::saveRequested);

        // Mouse: the row's delete button.
        ui->click(ui->item(u"deleteButton"_s, 0, ui->entry(1)));
        QCOMPARE(ui->state.rowCount(), 2);
        QCOMPARE(saves.count(), 1);
        QQuickItem *undo = ui->item(u"snackbarAction"_s);
        QVERIFY(undo->isVisible());
        QCOMPARE(undo->property("text").toString(), u"Undo"_s);
        ui->click(undo);
        QCOMPARE(ui->state.rowCount(), 3);
        QCOMPARE(row(1)->timerName(), u"Stretch"_s);
        QCOMPARE(row(1)->initialDuration(), std::chrono::seconds(75));
        QCOMPARE(row(1)->pauseAfter(), false);
        QCOMPARE(row(2), third);
        QVERIFY(saves.count() >= 2);
        QVERIFY(!ui->item(u"snackbar"_s)->isVisible());

        // Another message ends the snackbar's offer; Ctrl+Z still puts the
        // row back.
        ui->click(ui->item(u"deleteButton"_s, 0, ui->entry(1)));
        QCOMPARE(ui->state.rowCount(), 2);
        Q_EMIT ui->state.message(u"Copied to clipboard"_s);
        ui->settle();
        QVERIFY(!ui->item(u"snackbarAction"_s)->isVisible());
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 3);
        QCOMPARE(row(1)->timerName(), u"Stretch"_s);
    }

    void removalsAreUndoneOneByOne_data()
    {
        // The rows removed, by their positions at the time.
        QTest::addColumn<QList<int>>("removals");
        QTest::newRow("the first three times") << QList<int> { 0, 0, 0 };
        QTest::newRow("the last three") << QList<int> { 4, 3, 2 };
        QTest::newRow("scattered") << QList<int> { 3, 0, 1 };
    }
    void removalsAreUndoneOneByOne()
    {
        QFETCH(QList<int>, removals);
        QVERIFY(show(800, 900, 5));
        for (int i = 0; i < 5; ++i) {
            row(i)->rename(u"Row %1"_s.arg(QChar(u'A' + i)));
            row(i)->setInitialDuration(std::chrono::seconds(60 + i));
            row(i)->setPauseAfter(i % 2 == 0);
        }
        const std::vector<TimerEntry> before = ui->state.timerEntries();

        QString last;
        for (const int index : removals) {
            last = row(index)->timerName();
            QVERIFY(tabTo(u"timerName"_s, index));
            key(Qt::Key_Delete);
        }
        QCOMPARE(ui->state.rowCount(), 5 - int(removals.size()));
        QCOMPARE(ui->item(u"snackbarText"_s)->property("text").toString(),
            u"\u201c%1\u201d removed"_s.arg(last));

        for (int i = 0; i < removals.size(); ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ui->state.timerEntries() == before);
        // Nothing more to put back.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 5);
    }

    // The second click of a quick double click lands on the delete button of
    // the row that closed up under the pointer: it removes nothing, while the
    // guard lasts (the double-click interval; without it both clicks count).
    void quickSecondClickKeepsTheRowThatMovedIn()
    {
        QVERIFY(show(800, 900, 6));
        TimerRow *const second = row(1);
        TimerRow *const fourth = row(3);
        QObject *removal = ui->root->property("removal").value<QObject *>();
        QVERIFY(removal->property("clickGuardMs").toInt() > 0);
        const QPoint at = ui->centreOf(ui->item(u"deleteButton"_s, 0, ui->entry(0)));
        // Two clicks, the second once the rows have closed up (not a double
        // click as Qt counts them: the button would take that as one press).
        const auto doubleClick = [&] {
            ui->click(at);
            ui->click(at);
        };

        doubleClick();
        QCOMPARE(ui->state.rowCount(), 5);
        QCOMPARE(row(0), second);
        // A click on another row's button counts at once.
        ui->click(ui->item(u"deleteButton"_s, 0, ui->entry(2)));
        QCOMPARE(ui->state.rowCount(), 4);
        QVERIFY(ui->state.rows()->indexOf(fourth) < 0);

        removal->setProperty("clickGuardMs", 0);
        doubleClick();
        QCOMPARE(ui->state.rowCount(), 2);
        QVERIFY(ui->state.rows()->indexOf(second) < 0);
    }

    // Another list in place of the current one: the old list's rows are not
    // put back into it.
    void noUndoIntoAnotherList()
    {
        QVERIFY(show(800, 900, 3));
        QVERIFY(tabTo(u"timerName"_s, 1));
        key(Qt::Key_Delete);
        QCOMPARE(ui->state.rowCount(), 2);
        ui->state.replaceList(u"Rudozu"_s,
            { nlohmann::ordered_json::parse(R"({"duration":30,"step":false,"name":"x"})") });
        ui->settle();
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 1);
        QCOMPARE(row(0)->timerName(), u"x"_s);
        // Renaming the list is no replacement: removals still come back.
        ui->state.addTimer();
        QVERIFY(tabTo(u"timerName"_s, 1));
        key(Qt::Key_Delete);
        ui->state.renameList(u"Other"_s);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state.rowCount(), 2);
    }

    void wheelStepsByOneAndTakesClicks()
    {
        QVERIFY(show(800, 900, 1));
        row(0)->setInitialDuration(std::chrono::seconds(60));
        ui->click(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        QObject *picker = popup("picker");
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *seconds = ui->item(u"secondWheel"_s);
        QCOMPARE(seconds->property("currentIndex").toInt(), 0);
        QTest::qWait(500);
        const QPoint middle = ui->centreOf(seconds);
        // One notch towards the user.
        wheel(middle, QPoint(0, -120));
        ui->settle();
        QCOMPARE(seconds->property("currentIndex").toInt(), 1);
        // Half a notch twice (a touchpad) is one notch.
        wheel(middle, QPoint(0, -60));
        wheel(middle, QPoint(0, -60));
        ui->settle();
        QCOMPARE(seconds->property("currentIndex").toInt(), 2);
        wheel(middle, QPoint(0, 120));
        ui->settle();
        QCOMPARE(seconds->property("currentIndex").toInt(), 1);

        // A click on the number below, then on the one above.
        ui->click(middle + QPoint(0, 40));
        QTRY_COMPARE(seconds->property("currentIndex").toInt(), 2);
        ui->click(middle - QPoint(0, 40));
        QTRY_COMPARE(seconds->property("currentIndex").toInt(), 1);
        // Dragging still turns it.
        ui->drag(middle + QPoint(0, 40), middle - QPoint(0, 40));
        QTRY_COMPARE(seconds->property("currentIndex").toInt(), 3);
        ui->click(middle - QPoint(0, 40));
        ui->click(middle - QPoint(0, 40));
        QTRY_COMPARE(seconds->property("currentIndex").toInt(), 1);
        ui->click(ui->item(u"setButton"_s));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(row(0)->initialDuration(), std::chrono::seconds(61));
    }

    // The wheel last clicked or turned takes the typed digits and the arrow
    // keys, and shows it.
    void clickedWheelTakesTheKeys()
    {
        QVERIFY(show(800, 900, 1));
        row(0)->setInitialDuration(std::chrono::seconds(60));
        ui->click(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        QObject *picker = popup("picker");
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *minutes = ui->item(u"minuteWheel"_s);
        QQuickItem *seconds = ui->item(u"secondWheel"_s);
        QCOMPARE(focused(), minutes);

        ui->click(ui->centreOf(seconds));
        QCOMPARE(focused(), seconds);
        QVERIFY(focusRingShown());
        QCOMPARE(seconds->property("currentIndex").toInt(), 0);
        key(Qt::Key_4);
        key(Qt::Key_5);
        QCOMPARE(seconds->property("currentIndex").toInt(), 45);
        key(Qt::Key_Down);
        QCOMPARE(seconds->property("currentIndex").toInt(), 46);
        QCOMPARE(minutes->property("currentIndex").toInt(), 1);

        // Turning the minute wheel gives it the keys back.
        wheel(ui->centreOf(minutes), QPoint(0, 120));
        QCOMPARE(focused(), minutes);
        QCOMPARE(minutes->property("currentIndex").toInt(), 0);
        key(Qt::Key_Up); // already at the top
        key(Qt::Key_Down);
        QCOMPARE(minutes->property("currentIndex").toInt(), 1);
        QCOMPARE(seconds->property("currentIndex").toInt(), 46);
        key(Qt::Key_Return);
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(row(0)->initialDuration(), std::chrono::seconds(60 + 46));
    }

    // A quick spin's notches come faster than the wheel can turn, some of
    // them merged into one event or split into parts by a fine-grained
    // wheel: every notch still moves it one step.
    void fastNotchesAllCount_data()
    {
        QTest::addColumn<QList<int>>("angles"); // one event each, towards the user
        QTest::addColumn<int>("steps");
        QTest::newRow("45 notches") << QList<int>(45, 120) << 45;
        // Smooth scrolling's notches, their fractions cut off.
        QTest::newRow("45 notches of 119") << QList<int>(45, 119) << 45;
        QList<int> mixed;
        for (int i = 0; i < 9; ++i)
            mixed << 240 << 15 << 15 << 15 << 15 << 15 << 15 << 15 << 15 << 119;
        QTest::newRow("double notches, eighths and cut ones") << mixed << 36;
    }

    void fastNotchesAllCount()
    {
        QFETCH(QList<int>, angles);
        QFETCH(int, steps);
        QVERIFY(show(800, 900, 1));
        row(0)->setInitialDuration(std::chrono::seconds(60));
        ui->click(ui->item(u"timeDisplay"_s, 0, ui->entry(0)));
        QObject *picker = popup("picker");
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *seconds = ui->item(u"secondWheel"_s);
        const QPoint middle = ui->centreOf(seconds);
        // At a quick hand's pace, one every 10 ms: the wheel is still
        // moving to the last number when the next notch comes.
        for (int angle : angles) {
            QWheelEvent event(middle, ui->window->mapToGlobal(middle), QPoint(), QPoint(0, -angle),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(ui->window.get(), &event);
            QTest::qWait(10);
        }
        QCOMPARE(seconds->property("currentIndex").toInt(), steps);
        ui->settle();
        QTest::qWait(1000);
        QCOMPARE(seconds->property("currentIndex").toInt(), steps);
        ui->click(ui->item(u"setButton"_s));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(row(0)->initialDuration(), std::chrono::seconds(60 + steps));
    }

    void swipedRowsIconIsReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void swipedRowsIconIsReadable()
    {
        QFETCH(bool, dark);
        MaterialTheme theme(nullptr);
        theme.setDark(dark, false);
        ui = std::make_unique<ScreenHarness>();
        MaterialTheme::provide(ui->engine, &theme);
        QVERIFY(ui->show(800, 900, 2));
        QQuickItem *card = ui->item(u"swipeCard"_s, 0, ui->entry(1));
        const QPoint from = card->mapToScene(QPointF(card->width() * 0.2, 20)).toPoint();
        ui->drag(from, from + QPoint(int(card->width() * 0.3), 0), false);
        const QQuickItem *background = ui->item(u"swipeBackground"_s, 0, ui->entry(1));
        const QQuickItem *icon = ui->item(u"swipeIcon"_s, 0, ui->entry(1));
        QVERIFY(background->isVisible());
        const QColor fill = background->property("color").value<QColor>();
        const QColor glyph = icon->property("color").value<QColor>();
        ui->release(from + QPoint(int(card->width() * 0.3), 0));
        QCOMPARE(fill, dark ? QColor(0xFFFFB4AB) : QColor(0xFFBA1A1A));
        // WCAG contrast of the icon on the fill: at least 4.5:1.
        const double ratio = contrastRatio(fill, glyph);
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    void textFieldsTakeThePrimaryColour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void textFieldsTakeThePrimaryColour()
    {
        QFETCH(bool, dark);
        MaterialTheme theme(nullptr);
        theme.setDark(dark, false);
        ui = std::make_unique<ScreenHarness>();
        MaterialTheme::provide(ui->engine, &theme);
        QVERIFY(ui->show(700, 600, 1));
        QVERIFY(tabTo(u"timerName"_s, 0));
        key(Qt::Key_Return);
        QTRY_VERIFY(openNameDialog());
        QQuickItem *field = ui->visibleItem(u"nameField"_s);
        QTRY_VERIFY(field->hasActiveFocus());
        // After the dialog's entrance.
        QTest::qWait(500);
        ui->settle();
        const QImage shot = ui->window->grabWindow();
        if (qEnvironmentVariableIsSet("RUDOZU_TEST_SHOTS"))
            shot.save(qEnvironmentVariable("RUDOZU_TEST_SHOTS")
                + (dark ? u"/field-dark.png"_s : u"/field-light.png"_s));
        const QRect area = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()))
                               .toAlignedRect()
                               .adjusted(-2, -2, 2, 2);
        const QColor primary = dark ? QColor(0xFFAFC6FF) : QColor(0xFF465D91);
        int primaryPixels = 0;
        int pinkPixels = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (qAbs(c.red() - primary.red()) < 12 && qAbs(c.green() - primary.green()) < 12
                    && qAbs(c.blue() - primary.blue()) < 12)
                    ++primaryPixels;
                if (isPink(c))
                    ++pinkPixels;
            }
        }
        // The underline under the whole field, at least.
        QVERIFY2(primaryPixels > field->width(), qPrintable(QString::number(primaryPixels)));
        QCOMPARE(pinkPixels, 0);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
