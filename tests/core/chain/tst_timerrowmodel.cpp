/*
 * Changes a chain of timers and checks what its list model then tells a view: the roles of the
 * rows, and which model signals arrive and how often. A test acts on the chain, reads the model
 * through the small helpers and compares signal counts. A QAbstractItemModelTester listens to the
 * model all the while and checks that its signals and its contents agree. The chain takes its
 * timers from the services and the tester watches the chain's model, so init() builds them in that
 * order and cleanup() takes them down in reverse.
 */
#include "fakeservices.h"
#include "timerchain.h"
#include "timerrow.h"
#include "timerrowmodel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The model as the list view sees it while the chain, on its own, changes it.
class TestTimerRowModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TimerChain> chain;
    std::unique_ptr<QAbstractItemModelTester> tester;

    TimerRowModel *model() const { return chain->rows(); }
    QVariant data(int row, TimerRowModel::Role role) const
    {
        return model()->data(model()->index(row), role);
    }
    // Reads one role of all rows from top to bottom, so a single comparison also shows that no
    // other row carries the flag.
    QList<bool> roleColumn(TimerRowModel::Role role) const
    {
        QList<bool> values;
        for (int i = 0; i < model()->rowCount(); ++i)
            values.append(data(i, role).toBool());
        return values;
    }

private Q_SLOTS:
    void init()
    {
        services = std::make_unique<FakeServices>();
        chain = std::make_unique<TimerChain>(services->timers());
        // The QtTest mode turns an inconsistency in the model into a failure of the running test
        // instead of a mere log line.
        tester = std::make_unique<QAbstractItemModelTester>(
            model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        tester.reset();
        chain.reset();
        services.reset();
    }

    void rolesDescribeEachRow()
    {
        for (int i = 0; i < 3; ++i)
            chain->addTimer();
        const QHash<int, QByteArray> names = model()->roleNames();
        QCOMPARE(names.value(TimerRowModel::RowRole), QByteArray("row"));
        QCOMPARE(names.value(TimerRowModel::KeyRole), QByteArray("key"));
        QCOMPARE(names.value(TimerRowModel::IsRunningRole), QByteArray("isRunning"));
        QCOMPARE(names.value(TimerRowModel::IsNextRole), QByteArray("isNext"));

        // The role hands out the chain's own row object, so a delegate can bind to it directly.
        auto *second = data(1, TimerRowModel::RowRole).value<TimerRow *>();
        QCOMPARE(second, chain->rowAt(1));
        QCOMPARE(data(1, TimerRowModel::KeyRole).toInt(), second->key());
        // With nothing started yet the marker stands on the first row. Starting the second row
        // below takes it there.
        QCOMPARE(roleColumn(TimerRowModel::IsNextRole), (QList<bool> { true, false, false }));

        QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
        second->startTimer();
        QCOMPARE(roleColumn(TimerRowModel::IsRunningRole), (QList<bool> { false, true, false }));
        QCOMPARE(roleColumn(TimerRowModel::IsNextRole), (QList<bool> { false, true, false }));
        QVERIFY(!changed.isEmpty());
        // A running countdown changes no role.
        changed.clear();
        // 30 s lie well within the default 180 s, so the row neither completes nor hands over in
        // this time.
        services->scheduler.advance(30s);
        QVERIFY(changed.isEmpty());
    }

    void movesKeepTheRowObjects()
    {
        for (int i = 0; i < 4; ++i)
            chain->addTimer();
        TimerRow *first = chain->rowAt(0);
        first->startTimer();
        QSignalSpy moved(model(), &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        // The target is the gap to insert at, counted before the row is taken out. Of four rows, 4
        // is the gap after the last one, so the row ends up at index 3.
        chain->moveRow(0, 4);
        // A removal followed by an insertion would give the same order, but a view would then drop
        // the row's delegate and make a new one.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(data(3, TimerRowModel::RowRole).value<TimerRow *>(), first);
        QCOMPARE(
            roleColumn(TimerRowModel::IsRunningRole), (QList<bool> { false, false, false, true }));
        QCOMPARE(
            roleColumn(TimerRowModel::IsNextRole), (QList<bool> { false, false, false, true }));
        // Moving up, the gap and the new index agree: the row lands at 1. Moving down to gap 3 it
        // lands at 2, because its own removal shifts the rows after it.
        chain->moveRow(3, 1);
        chain->moveRow(1, 3);
        QCOMPARE(chain->rowAt(2), first);
        QCOMPARE(moved.count(), 3);
    }

    void removalsAndClearing()
    {
        for (int i = 0; i < 3; ++i)
            chain->addTimer();
        chain->rowAt(2)->startTimer();
        // The row removed lies above the running one, which slides from index 2 to 1 and must take
        // its flag along.
        chain->removeRow(0);
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(roleColumn(TimerRowModel::IsRunningRole), (QList<bool> { false, true }));
        chain->clearRows();
        QCOMPARE(model()->rowCount(), 0);
        // Clearing took the marker away with the rows, so the next row added has to receive it
        // anew.
        chain->addTimer();
        QCOMPARE(roleColumn(TimerRowModel::IsNextRole), (QList<bool> { true }));
    }

    // A new list of any length reaches the views as one reset, with the rows
    // already set up and the marker already placed: a signal per row made
    // a large list quadratic in the view, the totals and the saves.
    void replacingTheListIsOneReset_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("a running list by a long one") << 3 << 1000;
        QTest::newRow("an empty list by rows") << 0 << 4;
        QTest::newRow("rows by an empty list") << 3 << 0;
    }
    void replacingTheListIsOneReset()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        for (int i = 0; i < before; ++i)
            chain->addTimer();
        // For an empty list this asks for row -1 and relies on getting null. The QPointer turns
        // null by itself when the row is deleted, which the last check needs.
        QPointer<TimerRow> old = chain->rowAt(before - 1);
        if (old)
            old->startTimer();
        QSignalSpy reset(model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy dataChanged(model(), &QAbstractItemModel::dataChanged);
        QSignalSpy chainChanged(chain.get(), &TimerChain::changed);
        QSignalSpy saveRequested(chain.get(), &TimerChain::saveRequested);
        QSignalSpy countChanged(chain.get(), &TimerChain::rowCountChanged);

        // Called for each new row with its index, before the views hear of it. The durations are
        // index + 1, so the last of 1000 rows has 1000 s and the name "999".
        chain->replaceRows(after, [](TimerRow &row, int index) {
            row.setInitialDuration(std::chrono::seconds(index + 1));
            row.rename(QString::number(index));
        });

        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        // The marker is in place before the reset, so no dataChanged has to follow it.
        QCOMPARE(dataChanged.count(), 0);
        QCOMPARE(chainChanged.count(), 1);
        // The setters in the callback would each ask for a save on a row already in use. While the
        // list is being replaced these requests do not reach the chain's listeners.
        QCOMPARE(saveRequested.count(), 0);
        QCOMPARE(countChanged.count(), before == after ? 0 : 1);
        QCOMPARE(model()->rowCount(), after);
        QVERIFY(!roleColumn(TimerRowModel::IsRunningRole).contains(true));
        // The marker goes to the first row of the new list, or to -1 if there is none.
        QCOMPARE(model()->markerIndex(), after > 0 ? 0 : -1);
        QCOMPARE(chain->markerIndex(), model()->markerIndex());
        if (after > 0) {
            TimerRow *last = chain->rowAt(after - 1);
            QCOMPARE(last->timerName(), QString::number(after - 1));
            QCOMPARE(last->initialDuration(), std::chrono::seconds(after));
            // The new rows report to the chain from now on.
            last->rename(u"renamed"_s);
            QCOMPARE(saveRequested.count(), 1);
        }
        // The old rows stop and go once the views have let them go.
        QVERIFY(!chain->anyRunning());
        // The old rows are deleted through deferred delete events. No event loop runs here, so
        // these are sent by hand, and they must be named, since a plain sendPostedEvents() leaves
        // them waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
    }
};

QTEST_GUILESS_MAIN(TestTimerRowModel)
#include "tst_timerrowmodel.moc"
