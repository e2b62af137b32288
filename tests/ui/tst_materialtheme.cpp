/*
 * Checks that the theme's colours track a dark or light preference and that a switch is a gradual
 * blend, not a jump. One test drives the theme through a FixedAppearance it follows, the other
 * calls setDark() directly. Both read the surface right after a switch, before the event loop
 * runs, and then let the QTRY macros spin the loop until the blend arrives.
 */
#include "appearance.h"
#include "materialtheme.h"

#include <QSignalSpy>
#include <QTest>

class TestMaterialTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheAppearance_data()
    {
        QTest::addColumn<bool>("dark"); // what the desktop prefers at start
        QTest::newRow("dark, then light") << true;
        QTest::newRow("light, then dark") << false;
    }

    // The first frame already has the desktop's colours; a later change
    // blends towards the other scheme's and settles there.
    void followsTheAppearance()
    {
        QFETCH(bool, dark);
        const QRgb darkSurface = 0xFF121318;
        const QRgb lightSurface = 0xFFFAF8FF;
        // Declared before the theme that follows it, so it is destroyed after it.
        FixedAppearance appearance;
        appearance.setPrefersDark(dark);
        MaterialTheme theme(nullptr);
        theme.follow(&appearance);
        QCOMPARE(theme.isDark(), dark);
        QCOMPARE(theme.surface(), QColor::fromRgba(dark ? darkSurface : lightSurface));
        QCOMPARE(theme.onSurface(), QColor::fromRgba(dark ? 0xFFE2E2E9 : 0xFF1A1B20));

        appearance.setPrefersDark(!dark);
        QCOMPARE(theme.isDark(), !dark);
        // No events have run since the switch, so the colour may not be at its target yet,
        // although isDark() already is.
        QVERIFY(theme.surface() != QColor::fromRgba(dark ? lightSurface : darkSurface));
        QTRY_COMPARE(theme.surface(), QColor::fromRgba(dark ? lightSurface : darkSurface));
        QCOMPARE(theme.onSurface(), QColor::fromRgba(dark ? 0xFF1A1B20 : 0xFFE2E2E9));
        if (dark)
            QCOMPARE(theme.primaryContainer(), QColor::fromRgba(0xFFD9E2FF));
    }

    void turningBackHalfwayStartsFromTheColoursShown()
    {
        MaterialTheme theme(nullptr);
        const QColor light = theme.surface();
        theme.setDark(true);
        QTRY_VERIFY(theme.surface() != light);
        const QColor halfway = theme.surface();
        // The blend must still be under way here, or the reversal below would start from an end
        // colour.
        QVERIFY(halfway != QColor::fromRgba(0xFF121318));

        QSignalSpy changed(&theme, &MaterialTheme::colorsChanged);
        theme.setDark(false);
        QCOMPARE(theme.surface(), halfway);
        QTRY_COMPARE(theme.surface(), light);
    }
};

QTEST_GUILESS_MAIN(TestMaterialTheme)
#include "tst_materialtheme.moc"
