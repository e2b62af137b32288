/*
 * Runs ApplicationBus against a private message bus and checks who may own an application id, and
 * how a later start passes its arguments to the owner. Each test opens several named connections
 * to that one bus, so a single process plays both the owner and the other party. Signal spies on
 * the owner show what reached it. The bus is started once and shared, and the tests claim the same
 * id, so each owner has to give the name up when it is destroyed.
 */
#include "applicationbus.h"
#include "privatebus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString appId = u"org.example.rudozu"_s;

} // namespace

class TestApplicationBus : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;

private Q_SLOTS:
    void initTestCase() { START_PRIVATE_BUS_OR_SKIP(m_bus); }

    void objectPathFollowsTheId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        // Dots become slashes. A dash is not allowed in a D-Bus object path, so the second row
        // expects it as an underscore.
        QTest::newRow("dots") << appId << u"/org/example/rudozu"_s;
        QTest::newRow("dash") << u"org.example.my-timers"_s << u"/org/example/my_timers"_s;
    }

    void objectPathFollowsTheId()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QCOMPARE(ApplicationBus::objectPath(id), path);
    }

    // The first claim owns the name; a later one finds it taken and hands
    // its arguments over with Open, or Activate without any; once the owner
    // is gone the next claim owns it.
    void laterStartHandsOverToTheOwner()
    {
        const QDBusConnection firstBus = m_bus.connect(u"first"_s);
        const QDBusConnection secondBus = m_bus.connect(u"second"_s);
        // Held by pointer so that it can be destroyed halfway through while firstBus stays
        // connected: the name must come free with the object, not with the connection.
        auto first = std::make_unique<ApplicationBus>(firstBus, appId);
        QString error;
        QCOMPARE(first->claim(&error), ApplicationBus::Claim::Owned);
        QSignalSpy opened(first.get(), &ApplicationBus::openRequested);
        QSignalSpy activated(first.get(), &ApplicationBus::activateRequested);
        QSignalSpy actions(first.get(), &ApplicationBus::actionRequested);

        ApplicationBus second(secondBus, appId);
        QCOMPARE(second.claim(&error), ApplicationBus::Claim::Taken);

        const QStringList uris { u"https://rudozu.example/rudozu?data=abc"_s,
            u"file:///tmp/list%20one.txt"_s };
        const QVariantMap token { { u"activation-token"_s, u"token-1"_s } };
        QVERIFY2(ApplicationBus::forward(secondBus, appId, uris, token, &error), qPrintable(error));
        // Checked without waiting: forward() must not return before the owner has handled the
        // call.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(), uris);
        QCOMPARE(ApplicationBus::activationToken(opened.at(0).at(1).toMap()), u"token-1"_s);
        QVERIFY(activated.isEmpty());

        // With no URIs the call has to arrive as Activate, so the count of opened stays at 1.
        QVERIFY2(ApplicationBus::forward(secondBus, appId, {}, {}, &error), qPrintable(error));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(opened.size(), 1);

        QDBusMessage action
            = QDBusMessage::createMethodCall(appId, ApplicationBus::objectPath(appId),
                u"org.freedesktop.Application"_s, u"ActivateAction"_s);
        action << u"quit"_s << QVariantList() << QVariantMap();
        // BlockWithGui keeps the event loop running during the wait. The owner lives in this same
        // thread and could not answer a plain blocking call.
        QCOMPARE(secondBus.call(action, QDBus::BlockWithGui).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toString(), u"quit"_s);

        first.reset();
        // The second object was told Taken and holds no name, so nobody can receive this. Its next
        // claim shows that the same object may try again.
        QVERIFY(!ApplicationBus::forward(secondBus, appId, uris, {}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(second.claim(&error), ApplicationBus::Claim::Owned);
    }

    // Calls that do not match the interface's signatures are refused by the
    // bus layer and never reach the program.
    void malformedCallsAreRefused()
    {
        const QDBusConnection ownerBus = m_bus.connect(u"owner"_s);
        const QDBusConnection forgerBus = m_bus.connect(u"forger"_s);
        ApplicationBus owner(ownerBus, appId);
        QString error;
        QCOMPARE(owner.claim(&error), ApplicationBus::Claim::Owned);
        QSignalSpy opened(&owner, &ApplicationBus::openRequested);

        QDBusMessage open = QDBusMessage::createMethodCall(
            appId, ApplicationBus::objectPath(appId), u"org.freedesktop.Application"_s, u"Open"_s);
        // A single string stands where Open takes a list of strings, so the signature does not
        // match.
        open << u"https://rudozu.example/rudozu?data=abc"_s << QVariantMap();
        QCOMPARE(forgerBus.call(open, QDBus::BlockWithGui).type(), QDBusMessage::ErrorMessage);
        QDBusMessage other = QDBusMessage::createMethodCall(
            appId, ApplicationBus::objectPath(appId), u"org.freedesktop.Application"_s, u"Quit"_s);
        QCOMPARE(forgerBus.call(other, QDBus::BlockWithGui).type(), QDBusMessage::ErrorMessage);
        QVERIFY(opened.isEmpty());
    }

    void withoutABusTheClaimFails()
    {
        // No connection of this name was ever opened, so the object is a disconnected one. The
        // claim must say Failed with a reason, not Taken.
        ApplicationBus service(QDBusConnection(u"nowhere"_s), appId);
        QString error;
        QCOMPARE(service.claim(&error), ApplicationBus::Claim::Failed);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestApplicationBus)
#include "tst_applicationbus.moc"
