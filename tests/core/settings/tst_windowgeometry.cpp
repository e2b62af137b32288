/*
 * Checks that a window's geometry survives being written as text and read back, that unusable text
 * yields no geometry, and when a geometry fits a set of screens. The text has five comma-separated
 * fields: x, y, width, height and a state of `normal` or `maximized`. Each `_data` method fills a
 * table whose rows the method of the same name takes one at a time.
 */
#include "windowgeometry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowGeometry : public QObject
{
    Q_OBJECT

    static constexpr QSize kMinimum { 360, 360 };

private Q_SLOTS:
    void storedTextRoundTrips()
    {
        // A negative x is valid: it is a place on a screen to the left of the primary one.
        const WindowGeometry normal { QPoint(-1600, 40), QSize(900, 700), false };
        QCOMPARE(normal.toString(), u"-1600,40,900,700,normal"_s);
        QCOMPARE(WindowGeometry::fromString(normal.toString(), kMinimum), normal);
        // The size equals the minimum, which is therefore still accepted; 359 is refused below.
        const WindowGeometry maximized { QPoint(10, 10), QSize(360, 360), true };
        QCOMPARE(maximized.toString(), u"10,10,360,360,maximized"_s);
        QCOMPARE(WindowGeometry::fromString(maximized.toString(), kMinimum), maximized);
    }

    void unreadableTextIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("garbage") << u"\x01\xfe window"_s;
        QTest::newRow("four fields") << u"10,10,800,600"_s;
        QTest::newRow("six fields") << u"10,10,800,600,normal,1"_s;
        QTest::newRow("unknown state") << u"10,10,800,600,minimized"_s;
        QTest::newRow("not a number") << u"10,ten,800,600,normal"_s;
        QTest::newRow("fraction") << u"10,10,800.5,600,normal"_s;
        QTest::newRow("negative size") << u"10,10,-800,600,normal"_s;
        QTest::newRow("zero size") << u"10,10,0,0,normal"_s;
        // The height is fine here, so a single side under the minimum is enough to refuse the
        // text.
        QTest::newRow("below the minimum") << u"10,10,359,600,normal"_s;
        QTest::newRow("beyond int") << u"10,10,99999999999,600,normal"_s;
        // Its right edge would overflow a rectangle's arithmetic.
        QTest::newRow("at int's end") << u"2147483000,10,800,600,normal"_s;
    }

    void unreadableTextIsRefused()
    {
        QFETCH(QString, text);
        QCOMPARE(WindowGeometry::fromString(text, kMinimum), std::nullopt);
    }

    void fitsOnlyWhollyOnOneScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // A 1600 x 1000 screen with another one, 1280 x 1024, at its left.
        QTest::newRow("inside") << u"100,150,900,600,normal"_s << true;
        QTest::newRow("filling the screen") << u"0,0,1600,1000,normal"_s << true;
        // Spans x from -1200 to -300, inside the left screen's -1280 to 0.
        QTest::newRow("on the left screen") << u"-1200,100,900,600,normal"_s << true;
        // Spans x from -300 to 600: the two screens cover it together, but neither does alone.
        QTest::newRow("across both screens") << u"-300,100,900,600,normal"_s << false;
        QTest::newRow("above the screens") << u"100,-50,900,600,normal"_s << false;
        // 700 + 600 = 1300, past the bottom of both screens.
        QTest::newRow("partly below") << u"100,700,900,600,normal"_s << false;
        QTest::newRow("larger than every screen") << u"0,0,1700,1100,normal"_s << false;
        QTest::newRow("on a screen that is gone") << u"1700,100,900,600,normal"_s << false;
    }

    void fitsOnlyWhollyOnOneScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        const auto geometry = WindowGeometry::fromString(text, kMinimum);
        // Stops the row here if the text was refused, before the empty optional is dereferenced.
        QVERIFY(geometry);
        const QList<QRect> screens { QRect(0, 0, 1600, 1000), QRect(-1280, 0, 1280, 1024) };
        QCOMPARE(geometry->fitsOneOf(screens), fits);
        // With no screens nothing fits, whatever the geometry.
        QVERIFY(!geometry->fitsOneOf({}));
    }
};

QTEST_GUILESS_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
