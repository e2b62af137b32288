#include "portalappearance.h"
#include "portalprocess.h"
#include "privatebus.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The appearance follows a settings portal running as a separate process on
// the test's private session bus.
class TestPortalAppearance : public QObject
{
    Q_OBJECT

    PortalProcess m_portal;

    bool startPortal(const QString &scheme)
    {
        return m_portal.startPortal(QStringLiteral(FAKEPORTAL_PATH), { scheme });
    }

private Q_SLOTS:
    void initTestCase() { REQUIRE_SESSION_BUS_OR_SKIP(); }

    void cleanup() { m_portal.stopPortal(); }

    void readsTheSchemeAtStart_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("no preference") << u"0"_s << false;
        QTest::newRow("prefer dark") << u"1"_s << true;
        QTest::newRow("prefer light") << u"2"_s << false;
    }

    void readsTheSchemeAtStart()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, dark);
        QVERIFY(startPortal(scheme));
        PortalAppearance appearance;
        // Asked for, not waited for: the answer is taken before the first
        // frame, or whenever it comes.
        QSignalSpy changed(&appearance, &Appearance::prefersDarkChanged);
        QVERIFY(!appearance.prefersDark());
        appearance.settle();
        QCOMPARE(appearance.prefersDark(), dark);
        QCOMPARE(changed.count(), dark ? 1 : 0);
    }

    void followsLiveChanges()
    {
        QVERIFY(startPortal(u"0"_s));
        PortalAppearance appearance;
        appearance.settle();
        QVERIFY(!appearance.prefersDark());

        // The bus daemon takes the signal's match rule when Qt's bus thread
        // gets to it, which may be after the first reading was answered; a
        // change the portal announces before then reaches nobody. So each
        // change is announced again until it arrives, as a desktop would
        // announce the next one.
        QSignalSpy changed(&appearance, &Appearance::prefersDarkChanged);
        const auto announce = [&](const char *scheme, bool dark) {
            for (int attempt = 0; attempt < 25 && appearance.prefersDark() != dark; ++attempt) {
                m_portal.write(scheme);
                changed.wait(200);
            }
            return appearance.prefersDark() == dark;
        };
        QVERIFY(announce("1\n", true));
        QCOMPARE(changed.count(), 1);
        QVERIFY(announce("2\n", false));
        QCOMPARE(changed.count(), 2);
    }

    void withoutAPortalItIsLight()
    {
        PortalAppearance appearance;
        appearance.settle();
        QVERIFY(!appearance.prefersDark());
    }
};

QTEST_GUILESS_MAIN(TestPortalAppearance)
#include "tst_portalappearance.moc"
