#include "wheelnotches.h"

#include <QTest>

// Each case: the events of one turn, then the steps they make in all.
class TestWheelNotches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notchesMakeAsManySteps_data()
    {
        QTest::addColumn<QList<int>>("angles");
        QTest::addColumn<int>("steps");
        QTest::newRow("45 notches") << QList<int>(45, -120) << -45;
        QTest::newRow("notches two at a time") << QList<int>(20, 240) << 40;
        QTest::newRow("three in one event") << QList<int> { 360 } << 3;
        QTest::newRow("eighths of a notch") << QList<int>(8 * 20, 15) << 20;
        // Smooth scrolling's notches with their fractions cut off.
        QTest::newRow("notches of 119") << QList<int>(45, 119) << 45;
        QTest::newRow("notches of 114") << QList<int>(20, -114) << -20;
        QTest::newRow("two notches of 235") << QList<int>(10, 235) << 20;
        QTest::newRow("halves") << QList<int> { 60, 60, 60 } << 1;
        QTest::newRow("mixed") << QList<int> { 240, 15, 105, 120, 60, 60 } << 5;
        // Back the other way: what had gathered is dropped, not undone.
        QTest::newRow("part, then a notch back") << QList<int> { 100 - 30, -120 } << -1;
        QTest::newRow("parts back and forth") << QList<int> { 90, -60, -60 } << -1;
        QTest::newRow("nothing") << QList<int> { 0, 0 } << 0;
    }

    void notchesMakeAsManySteps()
    {
        QFETCH(QList<int>, angles);
        QFETCH(int, steps);
        WheelNotches notches;
        int total = 0;
        for (int angle : angles)
            total += notches.take(angle, 0);
        QCOMPARE(total, steps);
    }

    // A touchpad's pixels, 15 to a notch, when there is no angle.
    void pixelsCountWhenThereIsNoAngle()
    {
        WheelNotches notches;
        QCOMPARE(notches.take(0, 10), 0);
        QCOMPARE(notches.take(0, 10), 1);
        QCOMPARE(notches.take(0, -30), -2);
        QCOMPARE(notches.take(120, -30), 1);
    }
};

QTEST_GUILESS_MAIN(TestWheelNotches)
#include "tst_wheelnotches.moc"
