/*
 * Tests the light or dark override on two levels: the parsing of its text alone, row by row, and
 * then its effect on registered services through the environment variable.
 */
#include "appearance.h"
#include "platformservices.h"

#include <QTest>
#include <QWindow>

class TestPlatformServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appearanceOverride_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected"); // -1 follow the desktop, 0 light, 1 dark
        QTest::newRow("unset") << QByteArray() << -1;
        QTest::newRow("dark") << QByteArray("dark") << 1;
        QTest::newRow("light") << QByteArray("light") << 0;
        QTest::newRow("any case, spaces") << QByteArray(" Dark\n") << 1;
        QTest::newRow("unknown") << QByteArray("system") << -1;
    }

    void appearanceOverride()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const std::optional<bool> dark = PlatformServices::appearanceOverride(value);
        // Folds the optional into the table's one int column: no value gives -1, while " Dark\n"
        // parses to true and gives 1.
        QCOMPARE(dark.has_value() ? int(*dark) : -1, expected);
    }

    void overrideReplacesTheDesktopSetting()
    {
        qputenv("RUDOZU_APPEARANCE", "dark");
        QObject owner;
        QWindow window;
        PlatformServices services;
        services.registerAll(&owner, window);
        QVERIFY(services.appearance);
        QVERIFY(services.appearance->prefersDark());
        // The environment belongs to the whole process, so a test run after this one would still
        // see the override.
        qunsetenv("RUDOZU_APPEARANCE");
    }
};

// QWindow needs a QGuiApplication, which the guiless main does not create.
QTEST_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
