#include "captionplacer.h"

#include <QTest>

// Where the tutorial's text stands for a mark: by preference under it (or at
// its left), otherwise at the nearest place that covers nothing it is to
// keep clear of, always inside the area. A text of 160 x 40, 20 from what it
// stands by, in an 800 x 600 frame less 20 at each side.
class TestCaptionPlacer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesTheTextWhereItCoversNothing_data()
    {
        QTest::addColumn<QRectF>("mark");
        QTest::addColumn<QList<QRectF>>("others");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("alignRight");
        QTest::addColumn<QPointF>("expected");
        const QList<QRectF> none;
        QTest::newRow("under, centred")
            << QRectF(100, 100, 100, 40) << none << false << false << QPointF(70, 160);
        QTest::newRow("under, ending with the mark")
            << QRectF(100, 100, 100, 40) << none << false << true << QPointF(40, 160);
        QTest::newRow("kept inside the area")
            << QRectF(0, 100, 40, 40) << none << false << false << QPointF(20, 160);
        QTest::newRow("beside, at the left")
            << QRectF(600, 400, 96, 96) << none << true << false << QPointF(420, 428);
        // A row under the mark: past it, or above the mark when that is
        // nearer.
        QTest::newRow("under taken, no room above")
            << QRectF(100, 20, 100, 40) << QList<QRectF> { QRectF(0, 70, 800, 100) } << false
            << false << QPointF(70, 190);
        QTest::newRow("under taken, above nearer")
            << QRectF(100, 60, 100, 40) << QList<QRectF> { QRectF(0, 110, 800, 100) } << false
            << false << QPointF(70, 20);
        // A control at its left: the text goes under the mark instead.
        QTest::newRow("beside taken")
            << QRectF(600, 400, 96, 96) << QList<QRectF> { QRectF(400, 380, 100, 136) } << true
            << false << QPointF(420, 516);
        // The start button in the corner under a centred text: it shifts
        // sideways, on the same line.
        QTest::newRow("corner taken")
            << QRectF(600, 400, 100, 40) << QList<QRectF> { QRectF(640, 450, 140, 130) } << false
            << false << QPointF(460, 460);
    }
    void placesTheTextWhereItCoversNothing()
    {
        QFETCH(QRectF, mark);
        QFETCH(QList<QRectF>, others);
        QFETCH(bool, beside);
        QFETCH(bool, alignRight);
        QFETCH(QPointF, expected);
        const QRectF area(20, 20, 760, 560);
        const QSizeF size(160, 40);
        const QList<QRectF> avoided = QList<QRectF> { mark } + others;
        const QPointF at = CaptionPlacer::place(mark, size, avoided, area, beside, alignRight, 20);
        QCOMPARE(at, expected);
        const QRectF text(at, size);
        QVERIFY(area.contains(text));
        for (const QRectF &taken : avoided)
            QVERIFY(!text.intersects(taken));
    }
};

QTEST_MAIN(TestCaptionPlacer)
#include "tst_captionplacer.moc"
