#include "fakeservices.h"
#include "timerchain.h"
#include "timerrow.h"
#include "timerrowmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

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

        auto *second = data(1, TimerRowModel::RowRole).value<TimerRow *>();
        QCOMPARE(second, chain->rowAt(1));
        QCOMPARE(data(1, TimerRowModel::KeyRole).toInt(), second->key());
        QCOMPARE(roleColumn(TimerRowModel::IsNextRole), (QList<bool> { true, false, false }));

        QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
        second->startTimer();
        QCOMPARE(roleColumn(TimerRowModel::IsRunningRole), (QList<bool> { false, true, false }));
        QCOMPARE(roleColumn(TimerRowModel::IsNextRole), (QList<bool> { false, true, false }));
        QVERIFY(!changed.isEmpty());
        // A running countdown changes no role.
        changed.clear();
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
        chain->moveRow(0, 4);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(data(3, TimerRowModel::RowRole).value<TimerRow *>(), first);
        QCOMPARE(
            roleColumn(TimerRowModel::IsRunningRole), (QList<bool> { false, false, false, true }));
        QCOMPARE(
            roleColumn(TimerRowModel::IsNextRole), (QList<bool> { false, false, false, true }));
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
        chain->removeRow(0);
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(roleColumn(TimerRowModel::IsRunningRole), (QList<bool> { false, true }));
        chain->clearRows();
        QCOMPARE(model()->rowCount(), 0);
        chain->addTimer();
        QCOMPARE(roleColumn(TimerRowModel::IsNextRole), (QList<bool> { true }));
    }
};

QTEST_GUILESS_MAIN(TestTimerRowModel)
#include "tst_timerrowmodel.moc"
