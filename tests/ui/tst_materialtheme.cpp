#include "appearance.h"
#include "materialtheme.h"

#include <QSignalSpy>
#include <QTest>

class TestMaterialTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheAppearanceWithoutFadingAtStart()
    {
        FixedAppearance appearance;
        appearance.setPrefersDark(true);
        MaterialTheme theme(nullptr);
        theme.follow(&appearance);
        // The first frame already has the desktop's colours.
        QCOMPARE(theme.surface(), QColor::fromRgba(0xFF121318));
        QCOMPARE(theme.onSurface(), QColor::fromRgba(0xFFE2E2E9));

        appearance.setPrefersDark(false);
        QTRY_COMPARE(theme.surface(), QColor::fromRgba(0xFFFAF8FF));
        QCOMPARE(theme.onSurface(), QColor::fromRgba(0xFF1A1B20));
        QCOMPARE(theme.primaryContainer(), QColor::fromRgba(0xFFD9E2FF));
    }

    void turningBackHalfwayStartsFromTheColoursShown()
    {
        MaterialTheme theme(nullptr);
        const QColor light = theme.surface();
        theme.setDark(true);
        QTRY_VERIFY(theme.surface() != light);
        const QColor halfway = theme.surface();
        QVERIFY(halfway != QColor::fromRgba(0xFF121318));

        QSignalSpy changed(&theme, &MaterialTheme::colorsChanged);
        theme.setDark(false);
        QCOMPARE(theme.surface(), halfway);
        QTRY_COMPARE(theme.surface(), light);
    }
};

QTEST_GUILESS_MAIN(TestMaterialTheme)
#include "tst_materialtheme.moc"
