/*
 * Checks the ScreenRules functions that turn sizes and counts into layout and gesture decisions.
 * They are called without an object and keep nothing between calls, so each result follows from
 * the arguments alone. The tables put values on, or on both sides of, the limits, since that is
 * where a changed comparison would show.
 */
#include "screenrules.h"

#include <QTest>

class TestScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutFollowsWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("narrow window") << 400.0 << false;
        // The limit itself still counts as narrow. The 720.5 case fails if the width is cut to a
        // whole number before the comparison.
        QTest::newRow("exactly 720") << 720.0 << false;
        QTest::newRow("a fraction above 720") << 720.5 << true;
        QTest::newRow("721") << 721.0 << true;
    }

    void layoutFollowsWidth()
    {
        QFETCH(qreal, width);
        QFETCH(bool, wide);
        QCOMPARE(ScreenRules::isWide(width), wide);
    }

    void timeDisplaySizing_data()
    {
        QTest::addColumn<qreal>("offered");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("plenty of room") << 400.0 << 180.0 << 1.0;
        QTest::newRow("exactly 180") << 180.0 << 180.0 << 1.0;
        QTest::newRow("between") << 150.0 << 150.0 << 150.0 / 180.0;
        // Width and scale have separate limits: the width stops at 120, while the scale still
        // follows the offer, 100 / 180 or about 0.56. It stops at 0.5, reached at an offer of 90.
        QTest::newRow("below the minimum width") << 100.0 << 120.0 << 100.0 / 180.0;
        QTest::newRow("scale stops at one half") << 60.0 << 120.0 << 0.5;
    }

    void timeDisplaySizing()
    {
        QFETCH(qreal, offered);
        QFETCH(qreal, width);
        QFETCH(qreal, scale);
        QCOMPARE(ScreenRules::timeDisplayWidth(offered), width);
        QCOMPARE(ScreenRules::timeDisplayScale(offered), scale);
    }

    void scrollCentresAsFarAsThePageAllows_data()
    {
        QTest::addColumn<qreal>("itemY");
        QTest::addColumn<qreal>("itemHeight");
        QTest::addColumn<qreal>("viewHeight");
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("expected");
        // The item's middle, 1100, less half the view, 300, gives 800.
        QTest::newRow("middle of a long page") << 1000.0 << 200.0 << 600.0 << 3000.0 << 800.0;
        QTest::newRow("first row stays at the top") << 0.0 << 200.0 << 600.0 << 3000.0 << 0.0;
        // Centring would need 2900 - 300 = 2600, but the page ends at 3000 - 600 = 2400.
        QTest::newRow("last row stops at the end") << 2800.0 << 200.0 << 600.0 << 3000.0 << 2400.0;
        // The furthest scroll would be 400 - 600 = -200, so the limit at 0 has to win over the one
        // at the end.
        QTest::newRow("page shorter than the view") << 100.0 << 200.0 << 600.0 << 400.0 << 0.0;
    }

    void scrollCentresAsFarAsThePageAllows()
    {
        QFETCH(qreal, itemY);
        QFETCH(qreal, itemHeight);
        QFETCH(qreal, viewHeight);
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, expected);
        QCOMPARE(
            ScreenRules::centredScrollY(itemY, itemHeight, viewHeight, contentHeight), expected);
    }

    void oneLinePlacesShowBreaksAsSpaces()
    {
        using namespace Qt::StringLiterals;
        // Each break character becomes one space, so \r\n leaves two and the text keeps its
        // length.
        QCOMPARE(ScreenRules::singleLine(u"Morning\nrun\r\nlist\u2028a\u2029b"_s),
            u"Morning run  list a b"_s);
        // Right-to-left letters and a character outside the 16-bit range come through unchanged.
        QCOMPARE(ScreenRules::singleLine(u"\u05e9\u05dc\u05d5\u05dd \U0001F600"_s),
            u"\u05e9\u05dc\u05d5\u05dd \U0001F600"_s);
    }

    void swipeAndDragNeedMoreThanOneRow()
    {
        QVERIFY(!ScreenRules::canReorder(0));
        QVERIFY(!ScreenRules::canReorder(1));
        QVERIFY(ScreenRules::canReorder(2));

        QVERIFY(!ScreenRules::canSwipe(1, false));
        QVERIFY(ScreenRules::canSwipe(2, false));
        // A true second argument forbids the swipe even with enough rows.
        QVERIFY(!ScreenRules::canSwipe(2, true));
    }

    void swipeRemovesBeyondHalfTheWidth_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<bool>("removes");
        QTest::newRow("40 % to the right") << 160.0 << false;
        QTest::newRow("60 % to the right") << 240.0 << true;
        QTest::newRow("40 % to the left") << -160.0 << false;
        QTest::newRow("60 % to the left") << -240.0 << true;
        // Half must be exceeded, not just reached: of a width of 400, 200 is not enough. The sign
        // only tells the side.
        QTest::newRow("exactly half") << 200.0 << false;
        QTest::newRow("not moved") << 0.0 << false;
    }

    void swipeRemovesBeyondHalfTheWidth()
    {
        QFETCH(qreal, offset);
        QFETCH(bool, removes);
        QCOMPARE(ScreenRules::swipeRemoves(offset, 400), removes);
        // With no width, half of it is 0 and any offset would lie beyond, so this case has to be
        // refused separately.
        QVERIFY(!ScreenRules::swipeRemoves(offset, 0));
    }
};

QTEST_GUILESS_MAIN(TestScreenRules)
#include "tst_screenrules.moc"
