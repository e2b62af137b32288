/*
 * Checks which Inhibit and UnInhibit calls a ScreenSaverWakeLock sends, and when it counts as
 * held. The lock talks over m_client to a recorder that owns the screen saver's name on a second
 * connection, hands out cookies and logs the calls in order. The recorder can hold back its
 * replies, so a test can switch or destroy the lock while an answer is outstanding. Calls arrive
 * asynchronously, so the log is compared after sync() or with a QTRY macro.
 */
#include "privatebus.h"
#include "screensaverwakelock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Serves as both the service name and the interface name; the latter has to match the recorder's
// Q_CLASSINFO.
const QString screenSaverService = u"org.freedesktop.ScreenSaver"_s;

} // namespace

// Stands in for the desktop's screen saver and records what it is asked.
class ScreenSaverRecorder : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // For Inhibit the cookie is the recorder's own count, for UnInhibit the one the caller sent.
    // They differ when answerHeld() replies with another number.
    struct Call
    {
        QString member;
        uint cookie = 0;
        friend bool operator==(const Call &, const Call &) = default;
    };

    QList<Call> calls;
    QString application;
    QString reason;
    // Keeps Inhibit calls unanswered until answerHeld().
    bool holdReplies = false;
    QList<QDBusMessage> held;

    // Gives every held call the same cookie and forgets them, so a second call with nothing newly
    // held sends nothing.
    void answerHeld(uint cookie)
    {
        for (const QDBusMessage &call : std::as_const(held))
            m_connection->send(call.createReply(QVariant::fromValue(cookie)));
        held.clear();
    }

    void setConnection(const QDBusConnection &connection)
    {
        m_connection = std::make_unique<QDBusConnection>(connection);
    }

public Q_SLOTS:
    uint Inhibit(const QString &applicationName, const QString &reasonForInhibit)
    {
        application = applicationName;
        reason = reasonForInhibit;
        const uint cookie = m_nextCookie++;
        calls.append({ u"Inhibit"_s, cookie });
        if (holdReplies) {
            // Qt now ignores the returned cookie, and the caller hears nothing until answerHeld().
            // The message is copied because message() is valid only during the call. The count has
            // still moved on, so the next Inhibit is logged with the following number.
            setDelayedReply(true);
            held.append(message());
        }
        return cookie;
    }
    void UnInhibit(uint cookie) { calls.append({ u"UnInhibit"_s, cookie }); }
    // Lets a test wait until every earlier call has been handled.
    void Sync() { }

private:
    // A pointer because QDBusConnection has no default constructor. It is empty until
    // setConnection(), which must come before answerHeld() has a call to answer.
    std::unique_ptr<QDBusConnection> m_connection;
    uint m_nextCookie = 7;
};

QDebug operator<<(QDebug debug, const ScreenSaverRecorder::Call &call)
{
    return debug << call.member << call.cookie;
}

// QCOMPARE finds this by argument-dependent lookup and prints, for example, "Inhibit 7" on a
// mismatch. QTest frees the returned buffer.
char *toString(const ScreenSaverRecorder::Call &call)
{
    return QTest::toString(call.member + u' ' + QString::number(call.cookie));
}

// The bus and m_client last for the whole run, while a recorder is made anew by each test that
// publishes one, so its log starts empty and its cookies at 7.
class TestScreenSaverWakeLock : public QObject
{
    Q_OBJECT

private:
    // Publishes the recorder at `path` on a connection of its own, as a
    // screen saver of the desktop would be.
    void publishRecorder(const QString &path)
    {
        m_recorder = std::make_unique<ScreenSaverRecorder>();
        m_recorderBus = std::make_unique<BusPeer>(m_bus, u"recorder"_s);
        m_recorder->setConnection(m_recorderBus->connection);
        // The object is in place before the name is claimed, so a client that sees the name can
        // already call it.
        QVERIFY(m_recorderBus->registerObject(path, m_recorder.get()));
        QVERIFY2(m_recorderBus->registerService(screenSaverService),
            "another screen saver owns the name on this bus");
        m_path = path;
    }

    // Waits until the recorder has handled every call the lock has sent.
    void sync()
    {
        // D-Bus keeps the order of messages between two connections. Sync goes out on the lock's
        // own connection, so its answer means the earlier calls were handled. Needs
        // publishRecorder() first, for m_path.
        QVERIFY(roundTrip(m_client, screenSaverService, m_path, screenSaverService, u"Sync"_s));
    }

    using Call = ScreenSaverRecorder::Call;
    static Call inhibit(uint cookie) { return { u"Inhibit"_s, cookie }; }
    static Call unInhibit(uint cookie) { return { u"UnInhibit"_s, cookie }; }

    std::unique_ptr<ScreenSaverRecorder> m_recorder;
    std::unique_ptr<BusPeer> m_recorderBus;
    PrivateBus m_bus;
    QDBusConnection m_client { QString() };
    QString m_path;

private Q_SLOTS:
    void initTestCase()
    {
        START_PRIVATE_BUS_OR_SKIP(m_bus);
        m_client = m_bus.connect(u"client"_s);
        QVERIFY(m_client.isConnected());
    }

    void cleanupTestCase() { m_bus.stop(); }

    void cleanup()
    {
        // The peer goes before the object it publishes. The test for a missing screen saver needs
        // the name to be free again.
        m_recorderBus.reset();
        m_recorder.reset();
    }

    void inhibitsOnceAndReleasesItsCookie_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("freedesktop path") << u"/org/freedesktop/ScreenSaver"_s;
        // Nothing is published at the longer path here, so the lock has to reach the recorder by
        // the short one.
        QTest::newRow("short path only") << u"/ScreenSaver"_s;
    }

    void inhibitsOnceAndReleasesItsCookie()
    {
        QFETCH(QString, path);
        publishRecorder(path);
        ScreenSaverWakeLock lock(m_client);
        QSignalSpy held(&lock, &ScreenSaverWakeLock::heldChanged);

        // Repeated at once and again when held; neither repeat may add a call to the log.
        lock.setEnabled(true);
        lock.setEnabled(true);
        QTRY_VERIFY(lock.isHeld());
        lock.setEnabled(true);
        sync();
        QCOMPARE(m_recorder->calls, QList<Call> { inhibit(7) });
        QCOMPARE(m_recorder->application, u"Rudozu"_s);
        QVERIFY(!m_recorder->reason.isEmpty());

        lock.setEnabled(false);
        lock.setEnabled(false);
        // Checked without waiting: switching off ends the hold at once, before the recorder has
        // seen UnInhibit.
        QVERIFY(!lock.isHeld());
        sync();
        QCOMPARE(m_recorder->calls, (QList<Call> { inhibit(7), unInhibit(7) }));

        // A later run of a timer takes a new cookie, and gives that one back.
        lock.setEnabled(true);
        QTRY_VERIFY(lock.isHeld());
        lock.setEnabled(false);
        sync();
        QCOMPARE(m_recorder->calls,
            (QList<Call> { inhibit(7), unInhibit(7), inhibit(8), unInhibit(8) }));
        // Two runs, each held once and released once; the repeated calls add no signal.
        QCOMPARE(held.count(), 4);
    }

    // The screen saver may take its time to answer; switching on and off
    // meanwhile must neither inhibit twice nor leave an inhibition behind.
    void togglingWhileInhibitIsUnanswered()
    {
        publishRecorder(u"/org/freedesktop/ScreenSaver"_s);
        m_recorder->holdReplies = true;
        ScreenSaverWakeLock lock(m_client);

        lock.setEnabled(true);
        QTRY_COMPARE(m_recorder->held.size(), 1);
        lock.setEnabled(false);
        lock.setEnabled(true);
        lock.setEnabled(false);
        m_recorder->answerHeld(42);
        // The Inhibit was logged as 7 but answered with 42, so the release must use the cookie
        // from the reply. Off, on and off again in between added no call.
        QTRY_COMPARE(m_recorder->calls, (QList<Call> { inhibit(7), unInhibit(42) }));
        QVERIFY(!lock.isHeld());

        // Switched on again by the time the answer comes: keeps it.
        lock.setEnabled(true);
        QTRY_COMPARE(m_recorder->held.size(), 1);
        lock.setEnabled(false);
        lock.setEnabled(true);
        m_recorder->answerHeld(43);
        QTRY_VERIFY(lock.isHeld());
        sync();
        // The second Inhibit is logged as 8 and answered with 43. The lock is on when that answer
        // comes, so no unInhibit(43) follows, and sync() would have brought in a stray one.
        QCOMPARE(m_recorder->calls, (QList<Call> { inhibit(7), unInhibit(42), inhibit(8) }));
    }

    void destructionReleases_data()
    {
        QTest::addColumn<bool>("answeredBeforeDestruction");
        QTest::newRow("held") << true;
        QTest::newRow("still being inhibited") << false;
    }

    void destructionReleases()
    {
        QFETCH(bool, answeredBeforeDestruction);
        publishRecorder(u"/org/freedesktop/ScreenSaver"_s);
        m_recorder->holdReplies = true;
        auto lock = std::make_unique<ScreenSaverWakeLock>(m_client);

        lock->setEnabled(true);
        QTRY_COMPARE(m_recorder->held.size(), 1);
        if (answeredBeforeDestruction) {
            m_recorder->answerHeld(42);
            QTRY_VERIFY(lock->isHeld());
        }
        lock.reset();
        // In the "held" row nothing is left to answer and this sends nothing. In the other row it
        // is the first answer, arriving after the lock is gone, and the cookie must still be given
        // back.
        m_recorder->answerHeld(42);
        QTRY_COMPARE(m_recorder->calls, (QList<Call> { inhibit(7), unInhibit(42) }));
    }

    void missingScreenSaverIsReportedOnce()
    {
        const QRegularExpression report(u"cannot keep the screen awake"_s);
        // This uses up one matching warning and fails the test if none comes, while
        // failOnWarning() fails it on a further one. Together they demand exactly one report over
        // the three attempts.
        QTest::ignoreMessage(QtWarningMsg, report);
        QTest::failOnWarning(report);

        ScreenSaverWakeLock lock(m_client);
        for (int i = 0; i < 3; ++i) {
            lock.setEnabled(true);
            QVERIFY(roundTripToBus(m_client));
            QVERIFY(!lock.isHeld());
            lock.setEnabled(false);
        }
    }
};

QTEST_GUILESS_MAIN(TestScreenSaverWakeLock)
#include "tst_screensaverwakelock.moc"
