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

    // Has the portal announce a new scheme and waits until it is followed.
    static bool announce(
        PortalProcess &portal, PortalAppearance &appearance, const QByteArray &scheme, bool dark)
    {
        QSignalSpy changed(&appearance, &Appearance::prefersDarkChanged);
        portal.write(scheme + '\n');
        return (changed.wait(5000) || !changed.isEmpty()) && appearance.prefersDark() == dark;
    }

private Q_SLOTS:
    void initTestCase() { REQUIRE_SESSION_BUS_OR_SKIP(); }

    void cleanup() { m_portal.stopPortal(); }

    // First, while no D-Bus message has been taken apart in this process:
    // Qt 6.4 then knows the slot's parameter type by name only if the
    // appearance has made it known, and otherwise no change ever arrives.
    void followsLiveChanges()
    {
        QVERIFY(startPortal(u"0"_s));
        PortalAppearance appearance;
        appearance.settle();
        QVERIFY(!appearance.prefersDark());
        // The match rule went to the bus before the reading, which has been
        // answered: each announcement arrives.
        QVERIFY(announce(m_portal, appearance, "1", true));
        QVERIFY(announce(m_portal, appearance, "2", false));
        QVERIFY(announce(m_portal, appearance, "1", true));
        QVERIFY(announce(m_portal, appearance, "0", false));
    }

    void readsTheSchemeAtStart_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("no preference") << u"0"_s << false;
        QTest::newRow("prefer dark") << u"1"_s << true;
        QTest::newRow("prefer light") << u"2"_s << false;
        QTest::newRow("a text where the number belongs") << u"text 1"_s << false;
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

    // A value of the wrong type is no preference; the next good one counts.
    void aValueOfTheWrongTypeIsLightThenChangesAreFollowedAgain()
    {
        QVERIFY(startPortal(u"1"_s));
        PortalAppearance appearance;
        appearance.settle();
        QVERIFY(appearance.prefersDark());
        QVERIFY(announce(m_portal, appearance, "text 1", false));
        QVERIFY(announce(m_portal, appearance, "1", true));
    }

    // The portal ends (a crash, a desktop restarting it) and another takes
    // its name: light while there is none, then the new one's scheme, read
    // at once and followed.
    void aPortalThatGoesAwayAndComesBackIsFollowedAgain()
    {
        QVERIFY(startPortal(u"1"_s));
        PortalAppearance appearance;
        appearance.settle();
        QVERIFY(appearance.prefersDark());

        QSignalSpy changed(&appearance, &Appearance::prefersDarkChanged);
        m_portal.stopPortal();
        QTRY_VERIFY(!appearance.prefersDark());

        QVERIFY(startPortal(u"1"_s));
        QTRY_VERIFY(appearance.prefersDark());
        QCOMPARE(changed.count(), 2);
        QVERIFY(announce(m_portal, appearance, "2", false));
        QVERIFY(announce(m_portal, appearance, "1", true));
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
