/*
 * Takes a ReorderController through whole drags without any view: begin with the row heights,
 * moveTo with a displacement, then end or cancel. The tests read the target index, the offsets of
 * the rows and the scroll step in between, and catch moveRequested to see what a drop asks for.
 * Every test function makes its own controller, so no drag leaks from one case into the next.
 * Calls outside a drag are tried too, and must change nothing.
 */
#include "reordercontroller.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QList<qreal> equalRows { 100, 100, 100 };
}

class TestReorderController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropGivesTheGapCountedBeforeTheMove_data()
    {
        // `target` is the entry's index after the drop, while `move` holds its old index and the
        // gap it goes into, counted with the entry still in place. Going down, the gap is
        // therefore target + 1; going up, it equals the target.
        QTest::addColumn<QList<qreal>>("heights");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<qreal>("displacement");
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("move"); // empty: no move

        // The entry's lower edge comes to 100 + 60 = 160, past the second row's middle at 150.
        QTest::newRow("first just below the second")
            << equalRows << 0 << 60.0 << 1 << QList<int> { 0, 2 };
        // Gap 3 equals the number of rows: it lies behind the last one.
        QTest::newRow("first to the bottom") << equalRows << 0 << 230.0 << 2 << QList<int> { 0, 3 };
        QTest::newRow("last just above its neighbour")
            << equalRows << 2 << -60.0 << 1 << QList<int> { 2, 1 };
        QTest::newRow("last to the top") << equalRows << 2 << -240.0 << 0 << QList<int> { 2, 0 };
        // 40 is less than half of a neighbour's 100, so the entry falls back and no move is asked
        // for.
        QTest::newRow("middle one back to its place")
            << equalRows << 1 << 40.0 << 1 << QList<int> {};
        QTest::newRow("beyond the ends stays in the list")
            << equalRows << 1 << 5000.0 << 2 << QList<int> { 1, 3 };
        // A short entry passes a tall one only beyond the tall one's middle.
        QTest::newRow("short past half of a tall one")
            << QList<qreal> { 50, 300, 100 } << 0 << 140.0 << 0 << QList<int> {};
        // The tall row spans 50 to 350, its middle at 200. The short entry's lower edge reaches
        // 190 in the case before, and 210 here.
        QTest::newRow("short past the middle of a tall one")
            << QList<qreal> { 50, 300, 100 } << 0 << 160.0 << 1 << QList<int> { 0, 2 };
    }

    void dropGivesTheGapCountedBeforeTheMove()
    {
        QFETCH(QList<qreal>, heights);
        QFETCH(int, dragged);
        QFETCH(qreal, displacement);
        QFETCH(int, target);
        QFETCH(QList<int>, move);

        ReorderController controller;
        QSignalSpy moved(&controller, &ReorderController::moveRequested);
        controller.begin(dragged, heights);
        QVERIFY(controller.isActive());
        controller.moveTo(displacement);
        QCOMPARE(controller.targetIndex(), target);
        controller.end();
        QVERIFY(!controller.isActive());
        if (move.isEmpty()) {
            QCOMPARE(moved.count(), 0);
        } else {
            // The count comes first: a failed comparison leaves the function, so at(0) is not
            // reached with an empty spy.
            QCOMPARE(moved.count(), 1);
            QCOMPARE(moved.at(0).at(0).toInt(), move.at(0));
            QCOMPARE(moved.at(0).at(1).toInt(), move.at(1));
        }
    }

    // Rows between the old and the new place shift by the dragged entry's height, not by their
    // own. The dragged entry's own offset stays 0.
    void othersMakeRoomForTheDraggedEntry()
    {
        ReorderController controller;
        controller.begin(0, { 80, 100, 100, 100 });
        QCOMPARE(controller.offsets(), (QList<qreal> { 0, 0, 0, 0 }));

        controller.moveTo(200); // middle at 240: past rows 1 and 2
        QCOMPARE(controller.targetIndex(), 2);
        QCOMPARE(controller.offsets(), (QList<qreal> { 0, -80, -80, 0 }));

        controller.moveTo(0);
        QCOMPARE(controller.offsets(), (QList<qreal> { 0, 0, 0, 0 }));

        controller.cancel();
        controller.begin(3, { 80, 100, 100, 100 });
        controller.moveTo(-150); // middle at 180: above row 2's middle (230)
        // Dragged upwards, the passed row moves down, so its offset is positive.
        QCOMPARE(controller.offsets(), (QList<qreal> { 0, 0, 100, 0 }));
    }

    void dragEndsBeforeTheMoveIsAskedFor()
    {
        // Views stop animating on `active` and then see the move; the
        // offsets are already back to zero when the move arrives.
        ReorderController controller;
        controller.begin(0, equalRows);
        controller.moveTo(150);
        // Starts as true, so the test also fails if the signal doesn't come at all.
        bool activeWhenMoved = true;
        QList<qreal> offsetsWhenMoved;
        connect(&controller, &ReorderController::moveRequested, this, [&] {
            activeWhenMoved = controller.isActive();
            offsetsWhenMoved = controller.offsets();
        });
        controller.end();
        QVERIFY(!activeWhenMoved);
        QCOMPARE(offsetsWhenMoved, (QList<qreal> { 0, 0, 0 }));
    }

    void heldNearAnEdgeTheListScrolls_data()
    {
        // A pointer at `y` in a list `height` tall; the step per frame.
        QTest::addColumn<qreal>("y");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("step");

        // The bands are 48 deep. The expected steps grow evenly from 4 at a band's inner border to
        // 16 at the edge, negative towards the top: 24 deep is half way, 4 + 12 / 2 = 10.
        QTest::newRow("middle: still") << 300.0 << 600.0 << 0.0;
        QTest::newRow("just outside the upper band") << 48.0 << 600.0 << 0.0;
        QTest::newRow("just outside the lower band") << 552.0 << 600.0 << 0.0;
        QTest::newRow("half into the upper band") << 24.0 << 600.0 << -10.0;
        QTest::newRow("half into the lower band") << 576.0 << 600.0 << 10.0;
        QTest::newRow("at the top edge: fastest") << 0.0 << 600.0 << -16.0;
        QTest::newRow("above the list: no faster") << -300.0 << 600.0 << -16.0;
        QTest::newRow("below the list: no faster") << 900.0 << 600.0 << 16.0;
        // 30 from the bottom is 18 deep in the band: 4 + 12 * 18 / 48 = 8.5.
        QTest::newRow("low list, nearer the bottom") << 50.0 << 80.0 << 8.5;
        // Without a height there is no edge to be near, so y = 0 gives no step here, unlike at the
        // top edge of a real list.
        QTest::newRow("no list") << 0.0 << 0.0 << 0.0;
    }

    void heldNearAnEdgeTheListScrolls()
    {
        QFETCH(qreal, y);
        QFETCH(qreal, height);
        QFETCH(qreal, step);
        QCOMPARE(ReorderController::edgeScrollStep(y, height), step);

        // Only a drag scrolls, and its end stops the scrolling.
        ReorderController controller;
        QSignalSpy changed(&controller, &ReorderController::scrollStepChanged);
        controller.pointerAt(y, height);
        QCOMPARE(controller.scrollStep(), 0.0);
        controller.begin(0, equalRows);
        controller.pointerAt(y, height);
        QCOMPARE(controller.scrollStep(), step);
        controller.end();
        QCOMPARE(controller.scrollStep(), 0.0);
        // One signal when the step is set and one when end() resets it. A step that stays 0 is not
        // announced.
        QCOMPARE(changed.count(), step == 0 ? 0 : 2);
    }

    void cancelAndStrayCallsMoveNothing()
    {
        ReorderController controller;
        QSignalSpy moved(&controller, &ReorderController::moveRequested);
        controller.moveTo(100);
        controller.end();
        controller.begin(5, equalRows); // no such entry
        QVERIFY(!controller.isActive());
        controller.begin(0, equalRows);
        // Far enough for a real move to the bottom, so the silence afterwards is owed to cancel(),
        // and the late end() must not bring the move back.
        controller.moveTo(250);
        controller.cancel();
        QVERIFY(!controller.isActive());
        controller.end();
        QCOMPARE(moved.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReorderController)
#include "tst_reordercontroller.moc"
