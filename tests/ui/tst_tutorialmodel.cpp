/*
 * Checks a rectangle that follows one item in another item's coordinates, and a step counter that
 * reports its end once. The rectangle tests build a Scene, hand its frame and target to a
 * TrackedRect, change one item and compare at once. The counter test replays a list of call names
 * on a TutorialProgress, then compares where it stands and how many endings it sent. Both tables
 * name their actions by strings that the test bodies decode, so a new word in a row needs a branch
 * there.
 */
#include "tutorialmodel.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The tutorial's steps and the cut-out that follows its control. The
// rectangle is checked right after each change, without the event loop
// running: it follows the change signals, no timer.
class TestTutorialModel : public QObject
{
    Q_OBJECT

    // Under one root, as the overlay beside the screen: the frame, and
    // scroller > row > target, and a second parent; the target 40 x 20 at
    // (10, 5) in the row, the row at (0, 300) in the scroller, the scroller
    // at (0, 64).
    struct Scene
    {
        // Owns the whole tree: the plain pointers below are its QObject children, directly or
        // through scroller and row, and go with it. Members are initialised in the order declared,
        // so each parent must stand above its children.
        std::unique_ptr<QQuickItem> root = std::make_unique<QQuickItem>();
        QQuickItem *frame = new QQuickItem(root.get());
        QQuickItem *scroller = new QQuickItem(root.get());
        QQuickItem *other = new QQuickItem(root.get());
        QQuickItem *row = new QQuickItem(scroller);
        QQuickItem *target = new QQuickItem(row);

        Scene()
        {
            frame->setSize({ 800, 600 });
            scroller->setY(64);
            other->setPosition({ 500, 500 });
            row->setY(300);
            target->setPosition({ 10, 5 });
            target->setSize({ 40, 20 });
        }
    };

private Q_SLOTS:
    void cutOutFollowsItsControl_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QRectF>("rect"); // empty: no valid rectangle

        // The offsets of the chain add up: x is 10, y is 64 + 300 + 5 = 369, and the frame sits at
        // (0, 0).
        QTest::newRow("as placed") << u""_s << QRectF(10, 369, 40, 20);
        // The scroller goes from 64 to -136, so y is -136 + 300 + 5 = 169.
        QTest::newRow("the list scrolls") << u"scroll"_s << QRectF(10, 169, 40, 20);
        QTest::newRow("a row above grows") << u"row"_s << QRectF(10, 399, 40, 20);
        QTest::newRow("the control grows") << u"grow"_s << QRectF(10, 369, 60, 30);
        QTest::newRow("the control moves") << u"move"_s << QRectF(30, 369, 40, 20);
        // The frame goes to x = 100, so the control is seen at 10 - 100 = -90.
        QTest::newRow("the frame moves") << u"frame"_s << QRectF(-90, 369, 40, 20);
        // The new parent ends at (510, 500) and the control keeps its own (10, 5), which gives
        // (520, 505).
        QTest::newRow("moved to another parent, which moves")
            << u"reparent"_s << QRectF(520, 505, 40, 20);
        QTest::newRow("an ancestor hidden") << u"hide"_s << QRectF();
        QTest::newRow("the control gone") << u"delete"_s << QRectF();
    }

    void cutOutFollowsItsControl()
    {
        QFETCH(QString, change);
        QFETCH(QRectF, rect);
        Scene scene;
        TrackedRect tracked;
        tracked.setFrame(scene.frame);
        tracked.setItem(scene.target);
        QVERIFY(tracked.isValid());
        // Made only after the frame and the item are set, so that signals from the setup do not
        // count and the "as placed" row can expect none.
        QSignalSpy changed(&tracked, &TrackedRect::rectChanged);

        if (change == u"scroll") {
            scene.scroller->setY(-136);
        } else if (change == u"row") {
            scene.row->setY(330);
        } else if (change == u"grow") {
            scene.target->setSize({ 60, 30 });
        } else if (change == u"move") {
            scene.target->setX(30);
        } else if (change == u"frame") {
            // The frame's own chain counts too: a frame further right sees
            // the control further left.
            scene.frame->setX(100);
        } else if (change == u"reparent") {
            // Changes the visual parent only; the row remains the QObject parent and still deletes
            // the target.
            scene.target->setParentItem(scene.other);
            scene.other->setX(510);
            // The old chain no longer counts.
            const qsizetype before = changed.count();
            scene.scroller->setY(0);
            QCOMPARE(changed.count(), before);
        } else if (change == u"hide") {
            scene.scroller->setVisible(false);
        } else if (change == u"delete") {
            // The item goes while it is being followed. Its destructor takes it out of the row's
            // children, so the scene does not delete it a second time.
            delete scene.target;
        }

        // A null expected rectangle stands for "not valid"; the next comparison then also wants
        // rect() itself to be empty.
        QCOMPARE(tracked.isValid(), !rect.isNull());
        QCOMPARE(tracked.rect(), rect);
        // Asks only whether a change was signalled, not how often: several signals for one change
        // pass, a signal without a change does not.
        QCOMPARE(changed.isEmpty(), change.isEmpty());
    }

    void hiddenControlComesBack()
    {
        Scene scene;
        TrackedRect tracked;
        tracked.setItem(scene.target);
        QVERIFY(!tracked.isValid()); // no frame yet
        tracked.setFrame(scene.frame);
        // Hides the parent, not the control: an item's effective visibility depends on its
        // ancestors, so the rectangle must react although the control's own setting was not
        // touched.
        scene.row->setVisible(false);
        QVERIFY(!tracked.isValid());
        scene.row->setVisible(true);
        QVERIFY(tracked.isValid());
        QCOMPARE(tracked.rect(), QRectF(10, 369, 40, 20));
        tracked.setItem(nullptr);
        QVERIFY(!tracked.isValid());
        scene.scroller->setY(0); // nothing followed any more
        QVERIFY(!tracked.isValid());
    }

    void stepsRunToTheirEndOnce_data()
    {
        // Calls, and then the step shown (-1: ended) and how often it ended.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("ended");

        QTest::newRow("started") << QStringList { u"start3"_s } << 0 << 0;
        QTest::newRow("on to the last")
            << QStringList { u"start3"_s, u"advance"_s, u"advance"_s } << 2 << 0;
        // Three steps are numbered 0 to 2: two advances reach 2, and the third ends the run, with
        // step -1 and one ending.
        QTest::newRow("past the last")
            << QStringList { u"start3"_s, u"advance"_s, u"advance"_s, u"advance"_s } << -1 << 1;
        QTest::newRow("skipped") << QStringList { u"start3"_s, u"skip"_s } << -1 << 1;
        // The first advance already ends a run of one step; the advance and the skip after it must
        // not send a second ending.
        QTest::newRow("nothing after the end")
            << QStringList { u"start1"_s, u"advance"_s, u"advance"_s, u"skip"_s } << -1 << 1;
        QTest::newRow("not started") << QStringList { u"advance"_s, u"skip"_s } << -1 << 0;
        QTest::newRow("no marks") << QStringList { u"start0"_s } << -1 << 0;
        // Starting over in the middle of a run goes back to step 0 and does not count as an
        // ending.
        QTest::newRow("started again from the first")
            << QStringList { u"start3"_s, u"advance"_s, u"start2"_s } << 0 << 0;
    }

    void stepsRunToTheirEndOnce()
    {
        QFETCH(QStringList, calls);
        QFETCH(int, step);
        QFETCH(int, ended);
        TutorialProgress progress;
        QSignalSpy endings(&progress, &TutorialProgress::ended);
        for (const QString &call : calls) {
            // The number of steps follows the five letters of "start", so "start3" calls start(3).
            if (call.startsWith(u"start"))
                progress.start(call.mid(5).toInt());
            else if (call == u"advance")
                progress.advance();
            else
                progress.skip();
        }
        QCOMPARE(progress.step(), step);
        QCOMPARE(progress.isRunning(), step >= 0);
        // The first condition matters once nothing runs: with a count of 0, count() - 1 is -1 and
        // would equal the step of -1.
        QCOMPARE(progress.isLastStep(), step >= 0 && step == progress.count() - 1);
        QCOMPARE(endings.count(), ended);
    }
};

QTEST_MAIN(TestTutorialModel)
#include "tst_tutorialmodel.moc"
