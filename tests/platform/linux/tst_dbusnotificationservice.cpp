/*
 * Drives DBusNotificationService against a notification server on a private bus: either
 * NotificationRecorder, which notes each call and answers as told, or a real dunst process. The
 * service and the recorder use separate connections, so calls, replies and signals really cross
 * the bus. A test therefore waits for the service's shown signal, or makes a round trip with
 * sync(), before it counts what arrived. Two tests put a MainController on top and run it in
 * virtual time. After each test cleanup() removes the server, since only one can own the
 * notifications name.
 */
#include "timerrow.h"
#include "dbusnotificationservice.h"
#include "fakeservices.h"
#include "maincontroller.h"
#include "privatebus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Service and interface share this name, so the one constant is passed for both.
const QString notificationsService = u"org.freedesktop.Notifications"_s;
const QString notificationsPath = u"/org/freedesktop/Notifications"_s;

} // namespace

// Stands in for the desktop's notification server and records what it is
// asked.
class NotificationRecorder : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments of one Notify call. The fields keep the order of Notify's parameters, because
    // Notify fills them by position.
    struct Notification
    {
        QString application;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expiry = 0;
    };

    QList<Notification> notified;
    // Ids passed to CloseNotification, in order of arrival.
    QList<uint> closed;
    // What GetCapabilities answers; nothing at all (an error) when empty.
    std::optional<QStringList> capabilities;
    // Keeps Notify calls unanswered until answerHeld().
    bool holdReplies = false;
    // Notify calls that still wait for a reply. Tests also watch its size to learn that a call has
    // reached the server.
    QList<QDBusMessage> held;

    // Has to be called before invokeAction() or answerHeld(), which both send through this
    // connection. It must be the connection that owns the service name, or the service would not
    // take the signals for the server's.
    void setConnection(const QDBusConnection &connection)
    {
        m_connection = std::make_unique<QDBusConnection>(connection);
    }
    // The user chose `key` on notification `id`.
    void invokeAction(uint id, const QString &key)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            notificationsPath, notificationsService, u"ActionInvoked"_s);
        signal << id << key;
        m_connection->send(signal);
    }
    // Gives every held call the same id, chosen by the test instead of taken from m_nextId, and
    // then forgets the calls so that none is answered twice.
    void answerHeld(uint id)
    {
        for (const QDBusMessage &call : std::as_const(held))
            m_connection->send(call.createReply(QVariant::fromValue(id)));
        held.clear();
    }

public Q_SLOTS:
    // Qt derives the D-Bus signature from the slot's name and parameter types, so these have to
    // stay as the notification interface defines them for calls to arrive here.
    uint Notify(const QString &application, uint replaces, const QString &icon,
        const QString &summary, const QString &body, const QStringList &actions,
        const QVariantMap &hints, int expiry)
    {
        // Recorded before the reply is decided, so a held call counts as notified too.
        notified.append({ application, replaces, icon, summary, body, actions, hints, expiry });
        if (holdReplies) {
            // Tells Qt not to send the return value as the reply. The stored message is what
            // answerHeld() later builds the real reply from.
            setDelayedReply(true);
            held.append(message());
        }
        // Ids run 100, 101 and so on, and tests rely on those numbers. A notification that
        // replaces another still gets a new id here, and a held call uses up a number although it
        // is never sent.
        return m_nextId++;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities()
    {
        // The error reply takes the place of the normal one, so the empty list returned below does
        // not reach the caller.
        if (!capabilities)
            sendErrorReply(QDBusError::UnknownMethod, u"no capabilities here"_s);
        return capabilities.value_or(QStringList());
    }
    // Does nothing; the reply is what matters. The bus keeps the order of messages between two
    // connections, so once a caller has the reply, its earlier calls have been handled here and
    // the recorder's earlier signals have reached it.
    void Sync() { }

private:
    // A pointer because QDBusConnection has no default constructor and the connection is known
    // only after the recorder is made.
    std::unique_ptr<QDBusConnection> m_connection;
    uint m_nextId = 100;
};

// Records the server's NotificationClosed signals.
class ClosedSignals : public QObject
{
    Q_OBJECT

public:
    // Pairs of the server's notification id and the reason for closing.
    QList<QPair<uint, uint>> received;

public Q_SLOTS:
    void onClosed(uint id, uint reason) { received.append({ id, reason }); }
};

class TestDBusNotificationService : public QObject
{
    Q_OBJECT

private:
    // Puts a fresh recorder on a connection of its own, so its ids start at 100 again and no
    // capabilities or held calls are left from an earlier test. The object is registered before
    // the name: whoever sees the name finds the object already there.
    void publishRecorder()
    {
        m_recorder = std::make_unique<NotificationRecorder>();
        m_recorderBus = std::make_unique<BusPeer>(m_bus, u"recorder"_s);
        m_recorder->setConnection(m_recorderBus->connection);
        QVERIFY(m_recorderBus->registerObject(notificationsPath, m_recorder.get()));
        QVERIFY2(m_recorderBus->registerService(notificationsService),
            "another notification server owns the name on this bus");
    }

    // Waits for the recorder to answer Sync. Used before checks that something did not happen,
    // which would otherwise pass merely because the message was still on its way. It needs
    // publishRecorder() first, as Sync is the recorder's own method.
    void sync()
    {
        QVERIFY(roundTrip(
            m_client, notificationsService, notificationsPath, notificationsService, u"Sync"_s));
    }

    // Runs dunstctl against the bus and returns its standard output.
    QByteArray dunstctl(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_bus.environment());
        process.start(u"dunstctl"_s, arguments);
        // A run that hangs yields an empty result, which matches none of the counts the tests
        // compare with. Trimming the output drops the final newline, so that a count compares
        // equal to "1".
        if (!process.waitForFinished(5000)) {
            stopProcess(process);
            return {};
        }
        return process.readAllStandardOutput().trimmed();
    }

    // Why dunst cannot run here, or null.
    static const char *dunstMissing()
    {
        // The display is checked first, so without one that is the reason given even if dunst is
        // missing too.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return "dunst needs an X display (run under xvfb-run)";
        if (QStandardPaths::findExecutable(u"dunst"_s).isEmpty()
            || QStandardPaths::findExecutable(u"dunstctl"_s).isEmpty())
            return "dunst is not installed (scripts/deps.sh installs it)";
        return nullptr;
    }

    // Starts dunst on the private bus; its menu ("dmenu") writes what it
    // offers to `menu` and picks the line of "Start next".
    bool startDunstPickingStartNext(const QTemporaryDir &dir, const QString &menu)
    {
        QFile picker(dir.filePath(u"pick"_s));
        if (!picker.open(QIODevice::WriteOnly))
            return false;
        // dunst writes the menu's lines to this script's input and takes its output as the choice.
        // tee keeps a copy of all lines in the menu file for the test to read, and grep prints the
        // first line with "Start next".
        picker.write("#!/bin/sh\ntee '" + menu.toUtf8() + "' | grep -m1 'Start next'\n");
        // Closed before dunst can run it: the text must be written out, and Linux refuses to
        // execute a file that is still open for writing.
        picker.close();
        // A newly created file is not executable, and dunst has to run this one as a program.
        picker.setPermissions(picker.permissions() | QFileDevice::ExeOwner);
        QFile config(dir.filePath(u"dunstrc"_s));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("[global]\n    font = Monospace 8\n    dmenu = " + picker.fileName().toUtf8()
            + "\n[urgency_normal]\n    timeout = 0\n");
        config.close();
        m_dunst.setProcessEnvironment(m_bus.environment());
        endWithTest(m_dunst);
        m_dunst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_dunst.start(u"dunst"_s, { u"-config"_s, config.fileName() });
        if (!m_dunst.waitForStarted())
            return false;
        // A started process does not own its bus name yet, and a notification sent before then
        // would find no server. The name is polled for up to 10 seconds. A plain loop is used
        // because the QTRY macros return no value and this function returns bool.
        QDeadlineTimer deadline(10000);
        while (!m_client.interface()->isServiceRegistered(notificationsService)) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // Pairs of key and label. On the bus they become one flat list: default, Open, start-next,
    // Start next. Keys come back in ActionInvoked; labels are what the user reads.
    static NotificationActions offer()
    {
        return { { u"default"_s, u"Open"_s }, { u"start-next"_s, u"Start next"_s } };
    }

    std::unique_ptr<NotificationRecorder> m_recorder;
    std::unique_ptr<BusPeer> m_recorderBus;
    PrivateBus m_bus;
    // A disconnected placeholder, as the type has no default constructor; initTestCase() assigns
    // the real connection.
    QDBusConnection m_client { QString() };
    // A member and not a local of the tests, so that cleanup() can stop it even when a failed
    // check has left the test early.
    QProcess m_dunst;

private Q_SLOTS:
    void initTestCase()
    {
        START_PRIVATE_BUS_OR_SKIP(m_bus);
        m_client = m_bus.connect(u"client"_s);
        QVERIFY(m_client.isConnected());
    }

    void cleanupTestCase() { m_bus.stop(); }

    // Runs after every test, failed ones included, so the next test finds the notifications name
    // free for its own server. The recorder's connection goes before the recorder that is
    // registered on it.
    void cleanup()
    {
        stopProcess(m_dunst);
        m_recorderBus.reset();
        m_recorder.reset();
    }

    // A real notification server shows what was scheduled, when it is due,
    // and takes it away again on cancelAll().
    void dunstShowsAndCloses()
    {
        if (const char *why = dunstMissing())
            QSKIP(why);
        QDBusConnection bus = m_client;
        QTemporaryDir dir;
        QFile config(dir.filePath(u"dunstrc"_s));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Stays on screen until closed, whatever the test machine's speed.
        config.write("[global]\n    font = Monospace 8\n"
                     "[urgency_normal]\n    timeout = 0\n");
        config.close();
        m_dunst.setProcessEnvironment(m_bus.environment());
        endWithTest(m_dunst);
        m_dunst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_dunst.start(u"dunst"_s, { u"-config"_s, config.fileName() });
        QVERIFY(m_dunst.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(notificationsService), 10000);

        DBusNotificationService service(bus);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);
        // Listens to dunst directly, apart from the service under test, so that the closing is
        // confirmed by the server itself.
        ClosedSignals closedByServer;
        QVERIFY(bus.connect(notificationsService, notificationsPath, notificationsService,
            u"NotificationClosed"_s, &closedByServer, SLOT(onClosed(uint, uint))));
        QElapsedTimer clock;
        // Started before schedule(), so the measured time includes the whole delay and cannot come
        // out below 50 ms for a notification that was on time.
        clock.start();
        service.schedule(2, u"Timer Complete"_s, u"Tea \u2615 steeped"_s, 50ms);
        QCOMPARE(service.pendingIds(), QList<int> { 2 });
        QVERIFY(shown.wait(5000));
        QCOMPARE_GE(clock.elapsed(), 50);
        QCOMPARE(shown.at(0).at(0).toInt(), 2);
        // The shown signal carries the caller's id first (2) and the server's id second. dunst's
        // signals and history know only the latter.
        const uint serverId = shown.at(0).at(1).toUInt();
        QVERIFY(service.pendingIds().isEmpty());
        // Retried, because dunst may answer Notify before its count includes the notification.
        QTRY_COMPARE(dunstctl({ u"count"_s, u"displayed"_s }), "1");

        service.cancelAll();
        // Reason 3: closed by a call to CloseNotification.
        QTRY_COMPARE(closedByServer.received, (QList<QPair<uint, uint>> { { serverId, 3u } }));
        QCOMPARE(dunstctl({ u"count"_s, u"displayed"_s }), "0");

        // What left the screen is in dunst's history, as it was shown.
        const QJsonArray history = QJsonDocument::fromJson(dunstctl({ u"history"_s }))
                                       .object()[u"data"_s]
                                       .toArray()
                                       .at(0)
                                       .toArray();
        QCOMPARE(history.size(), 1);
        const QJsonObject shownThere = history.at(0).toObject();
        // Each field of an entry is itself an object with its value under "data"; this unwraps it.
        const auto field = [&](const QString &name) {
            return shownThere[name].toObject()[u"data"_s].toVariant();
        };
        QCOMPARE(field(u"appname"_s).toString(), u"Rudozu"_s);
        QCOMPARE(field(u"summary"_s).toString(), u"Timer Complete"_s);
        QCOMPARE(field(u"body"_s).toString(), u"Tea \u2615 steeped"_s);
        QCOMPARE(field(u"id"_s).toUInt(), serverId);
    }

    void sendsPlainNotification()
    {
        // The recorder's capabilities stay unset, so GetCapabilities fails and the notification
        // has to be sent all the same.
        publishRecorder();
        DBusNotificationService service(m_client);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);

        // Scheduling an id again replaces what is pending under it.
        service.schedule(0, u"Timer Complete"_s, u"first"_s, 10s);
        // Due at once. The entry that waited 10 seconds under the same id must vanish, so only
        // "second" is ever sent.
        service.schedule(0, u"Timer Complete"_s, u"second"_s, 0us);
        QVERIFY(shown.wait(5000));
        // Lets a stray second Notify arrive before the calls are counted.
        sync();
        QCOMPARE(m_recorder->notified.size(), 1);
        const NotificationRecorder::Notification sent = m_recorder->notified.at(0);
        QCOMPARE(sent.application, u"Rudozu"_s);
        QCOMPARE(sent.replaces, 0u);
        // The desktop shows the program's icon and groups under its entry.
        QCOMPARE(sent.icon, QStringLiteral(RUDOZU_APP_ID));
        QCOMPARE(sent.summary, u"Timer Complete"_s);
        QCOMPARE(sent.body, u"second"_s);
        QCOMPARE(sent.actions, QStringList());
        QCOMPARE(
            sent.hints, QVariantMap({ { u"desktop-entry"_s, QStringLiteral(RUDOZU_APP_ID) } }));
        // -1 leaves the time on screen to the server.
        QCOMPARE(sent.expiry, -1);

        // The same id shown again takes the place of the one on screen.
        service.schedule(0, u"Timer Complete"_s, u"third"_s, -5s);
        // The delay of -5 s lies in the past and counts as due now.
        QVERIFY(shown.wait(5000));
        QCOMPARE(m_recorder->notified.size(), 2);
        // The first notification got 100 from the recorder. This one gets 101, which is why
        // cancelAll() below closes 101 and not 100.
        QCOMPARE(m_recorder->notified.at(1).replaces, 100u);

        // Cancel stops what is pending and closes what is shown.
        service.schedule(1, u"Timer Complete"_s, u"later"_s, 1h);
        QCOMPARE(service.pendingIds(), QList<int> { 1 });
        service.cancelAll();
        QVERIFY(service.pendingIds().isEmpty());
        sync();
        QCOMPARE(m_recorder->closed, QList<uint> { 101 });
        // Still 2: the notification due in an hour was dropped before it reached the server.
        QCOMPARE(m_recorder->notified.size(), 2);
    }

    // cancelAll() while the server is still putting a notification up: once
    // the server tells its id, that notification is closed.
    void cancelWhileBeingShown()
    {
        publishRecorder();
        // Notify now arrives but gets no reply, so the service has no server id it could close
        // yet.
        m_recorder->holdReplies = true;
        DBusNotificationService service(m_client);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);

        service.schedule(0, u"Timer Complete"_s, u"Tea"_s, 0us);
        // Makes sure the call is at the server before the cancel. Otherwise the test would only
        // cancel a pending entry.
        QTRY_COMPARE(m_recorder->held.size(), 1);
        service.cancelAll();
        // 555 is outside the recorder's own count, so a close of 555 can only come from this
        // reply.
        m_recorder->answerHeld(555);
        QTRY_COMPARE(m_recorder->closed, QList<uint> { 555 });
        // A notification cancelled before its id was known must not be reported as shown.
        QCOMPARE(shown.count(), 0);
    }

    // cancel() takes back one id: pending, on screen, or on its way there;
    // the others stay, and the one taken back answers no more.
    void cancelOne()
    {
        publishRecorder();
        // Without this the offered actions would not be sent, and the late answer below would be
        // ignored for the wrong reason.
        m_recorder->capabilities = QStringList { u"actions"_s };
        DBusNotificationService service(m_client);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);
        QSignalSpy invoked(&service, &NotificationService::actionInvoked);

        service.schedule(0, u"Timer Complete"_s, u"Tea"_s, 0us, offer());
        QVERIFY(shown.wait(5000));
        service.schedule(1, u"Timer Complete"_s, u"Walk"_s, 1h, offer());
        service.cancel(0);
        // No notification 7 exists, so this must neither send a close nor disturb the others.
        service.cancel(7);
        sync();
        QCOMPARE(m_recorder->closed, QList<uint> { 100 });
        QCOMPARE(service.pendingIds(), QList<int> { 1 });
        // The server still sends an answer for the closed notification; the service must have
        // forgotten id 100.
        m_recorder->invokeAction(100, u"start-next"_s);
        sync();
        QCOMPARE(invoked.count(), 0);
        // This one was only pending, so nothing goes to the server: the list of closed ids further
        // down holds 100 and 555 and nothing for it.
        service.cancel(1);
        QVERIFY(service.pendingIds().isEmpty());

        // On its way: closed once the server tells its id.
        m_recorder->holdReplies = true;
        service.schedule(2, u"Timer Complete"_s, u"Read"_s, 0us, offer());
        QTRY_COMPARE(m_recorder->held.size(), 1);
        service.cancel(2);
        m_recorder->answerHeld(555);
        QTRY_COMPARE(m_recorder->closed, (QList<uint> { 100, 555 }));
        // Only "Tea" was ever shown: "Walk" was cancelled while pending and "Read" before its
        // reply.
        QCOMPARE(shown.count(), 1);
    }

    // The moment is one of the monotonic clock: time the machine spent
    // suspended, which a timer does not count, brings the notification
    // forward.
    void followsTheMonotonicClock()
    {
        publishRecorder();
        // The service reads this variable through the lambda, by reference, so it is declared
        // first and outlives the service.
        auto now = BootClock::now();
        DBusNotificationService service(m_client, [&now] { return now; });
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);

        service.schedule(0, u"Timer Complete"_s, u"Tea"_s, 125700ms);
        // Far beyond anything a clock can hold: waits, and nothing overflows.
        service.schedule(1, u"Timer Complete"_s, u"Forever"_s, std::chrono::microseconds::max());
        // Only the service's clock jumps; hardly any real time passes. If the service relied on a
        // timer set for 125.7 s, the wait of 5 s below would run out.
        now += 125700ms;
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.at(0).at(0).toInt(), 0);
        QCOMPARE(service.pendingIds(), QList<int> { 1 });
        // A hundred years is still far short of the largest number of microseconds, about 292,000
        // years, so the second notification has to go on waiting.
        now += std::chrono::hours(24 * 365 * 100);
        sync();
        QCOMPARE(m_recorder->notified.size(), 1);
        QCOMPARE(m_recorder->notified.at(0).body, u"Tea"_s);
    }

    void actionsWhereTheServerHasThem_data()
    {
        // Tells a server that fails to answer from one that answers with a list lacking "actions";
        // both must lead to no actions being sent.
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("actions") << true << QStringList { u"body"_s, u"actions"_s }
                                 << QStringList { u"default"_s, u"Open"_s, u"start-next"_s,
                                        u"Start next"_s };
        QTest::newRow("no actions") << true << QStringList { u"body"_s } << QStringList();
        QTest::newRow("no answer") << false << QStringList() << QStringList();
    }
    void actionsWhereTheServerHasThem()
    {
        QFETCH(bool, answers);
        QFETCH(QStringList, capabilities);
        QFETCH(QStringList, expected);
        publishRecorder();
        // Left unset for "no answer", which makes the recorder reply with an error.
        if (answers)
            m_recorder->capabilities = capabilities;
        DBusNotificationService service(m_client);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);
        service.schedule(0, u"Timer Complete"_s, u"Tea"_s, 0us, offer());
        QVERIFY(shown.wait(5000));
        QCOMPARE(m_recorder->notified.size(), 1);
        QCOMPARE(m_recorder->notified.at(0).actions, expected);
        // Without actions the notification still appears with its text; only the choices are left
        // out.
        QCOMPARE(m_recorder->notified.at(0).body, u"Tea"_s);
    }

    // The server's answer counts only for a notification of ours that is
    // shown, for an action it offers, once; and only the server is heard.
    void actionAnswersItsOwnNotificationOnce()
    {
        publishRecorder();
        m_recorder->capabilities = QStringList { u"actions"_s };
        DBusNotificationService service(m_client);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);
        QSignalSpy invoked(&service, &NotificationService::actionInvoked);
        service.schedule(0, u"Timer Complete"_s, u"Tea"_s, 0us, offer());
        QVERIFY(shown.wait(5000));
        // Offers no actions, so that an answer for it can be tried below.
        service.schedule(1, u"Timer Complete"_s, u"Plain"_s, 0us);
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.at(0).at(1).toUInt(), 100u);
        QCOMPARE(shown.at(1).at(1).toUInt(), 101u);

        // Of these six answers only the fourth counts. 999 is no notification of ours, "launch"
        // was not offered, 101 offers nothing, and the last two come after 100 has already been
        // answered.
        m_recorder->invokeAction(999, u"start-next"_s);
        m_recorder->invokeAction(100, u"launch"_s);
        m_recorder->invokeAction(101, u"default"_s);
        m_recorder->invokeAction(100, u"start-next"_s);
        m_recorder->invokeAction(100, u"start-next"_s);
        m_recorder->invokeAction(100, u"default"_s);
        // The signals leave the recorder's connection before its reply to Sync, so all six have
        // reached the client by now.
        sync();
        QCOMPARE(invoked.size(), 1);
        // The signal names the caller's id 0, not the server's id 100.
        QCOMPARE(invoked.at(0), (QList<QVariant> { 0, u"start-next"_s }));

        // Someone else on the bus speaking for the server, to everyone and
        // to us alone.
        service.schedule(2, u"Timer Complete"_s, u"Coffee"_s, 0us, offer());
        QVERIFY(shown.wait(5000));
        const uint serverId = shown.last().at(1).toUInt();
        QDBusConnection stranger = m_bus.connect(u"stranger"_s);
        // An empty destination sends the signal to everyone on the bus; the client's unique name
        // sends it to that connection alone, without any subscription.
        for (const QString &destination : { QString(), m_client.baseService() }) {
            QDBusMessage signal = QDBusMessage::createTargetedSignal(
                destination, notificationsPath, notificationsService, u"ActionInvoked"_s);
            signal << serverId << u"start-next"_s;
            QVERIFY(stranger.send(signal));
        }
        // A call from the stranger to the client cannot overtake the stranger's signals. Once it
        // is answered they have arrived, and an unchanged count means they were turned down.
        QVERIFY(roundTrip(
            stranger, m_client.baseService(), u"/"_s, u"org.freedesktop.DBus.Peer"_s, u"Ping"_s));
        QCOMPARE(invoked.size(), 1);

        // Taken away: the answer comes too late.
        service.cancelAll();
        // The true server sends this one, so it is the cancelled notification that makes the
        // answer void, not the sender.
        m_recorder->invokeAction(serverId, u"start-next"_s);
        sync();
        QCOMPARE(invoked.size(), 1);
        // Qt keeps a named connection open until it is disconnected by name, even after the last
        // copy is gone.
        QDBusConnection::disconnectFromBus(stranger.name());
    }

    // With a real server: the completion notification of a stepped row
    // offers "Start next", and choosing it in dunst's menu starts the row
    // that waits, without asking for the window; a click on a notification
    // asks for it.
    void startNextFromDunst()
    {
        if (const char *why = dunstMissing())
            QSKIP(why);
        QTemporaryDir dir;
        const QString menu = dir.filePath(u"menu.txt"_s);
        QVERIFY(startDunstPickingStartNext(dir, menu));

        // The chain in virtual time; the notifications read the same clock.
        FakeServices services;
        // Controller and service must read the same clock, or a moment set in virtual time would
        // mean nothing to the service. FakeServices is declared first because both use it until
        // they are destroyed.
        DBusNotificationService notifications(
            m_client, [&services] { return services.clock.monotonicNow(); });
        notifications.initialize();
        MainController state({ services.timers(), &notifications, &services.wakeLock });
        // The rows keep their default step setting; the check for isPaused() below relies on the
        // chain stopping after the first of them.
        for (int i = 0; i < 2; ++i)
            state.appendRow()->setInitialDuration(60s);
        QSignalSpy raise(&state, &MainController::raiseRequested);
        QSignalSpy shown(&notifications, &DBusNotificationService::shown);

        state.toggleChain();
        services.scheduler.advance(20s);
        // The window goes to the background after 20 s and the row ends 40 s later, at its full 60
        // s, so the completion falls in the time when a notification is wanted.
        state.setApplicationState(Qt::ApplicationInactive);
        services.scheduler.advance(40s);
        QVERIFY(state.chain().isPaused());
        QVERIFY(shown.wait(5000));
        QTRY_COMPARE(dunstctl({ u"count"_s, u"displayed"_s }), "1");
        // Opens dunst's menu, which runs the picker script. Its choice of "Start next" travels
        // back as ActionInvoked and starts the second row.
        dunstctl({ u"context"_s });
        QTRY_VERIFY(state.chain().rowAt(1)->isRunning());
        QCOMPARE(state.runningFlags(), (QList<bool> { false, true }));
        QVERIFY(!state.chain().isPaused());
        // Starting a row from the notification must not bring up the window.
        QCOMPARE(raise.count(), 0);
        QFile offered(menu);
        QVERIFY(offered.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(offered.readAll());
        // dunst lists an action as "#label (summary)".
        QVERIFY2(lines.contains(u"#Start next (Timer Complete)"_s), qPrintable(lines));
        QVERIFY2(lines.contains(u"#Open (Timer Complete)"_s), qPrintable(lines));

        // The last row's notification: a click on it asks for the window.
        state.setApplicationState(Qt::ApplicationActive);
        // With the window active again the old notification must go, so that the count of 1
        // further down can only be the second row's.
        QTRY_COMPARE(dunstctl({ u"count"_s, u"displayed"_s }), "0");
        state.setApplicationState(Qt::ApplicationInactive);
        // The second row started at the menu's choice and virtual time has stood still since, so
        // its full 60 s are needed here.
        services.scheduler.advance(60s);
        QVERIFY(shown.wait(5000));
        QTRY_COMPARE(dunstctl({ u"count"_s, u"displayed"_s }), "1");
        // Invokes the default action of the notification at index 0, the one on screen, as a click
        // would.
        dunstctl({ u"action"_s, u"0"_s });
        QTRY_COMPARE(raise.count(), 1);
        QCOMPARE(state.runningFlags(), (QList<bool> { false, false }));
    }

    // A chain of three rows run entirely with the window in the background,
    // the last one started with "Start next" in dunst's menu: one
    // notification for each completion, the wait at the step with its
    // action, and the end of the list in the last one. Each goes once the
    // next is due, so that only one is on screen at a time.
    void backgroundChainWithDunst()
    {
        if (const char *why = dunstMissing())
            QSKIP(why);
        QTemporaryDir dir;
        const QString menu = dir.filePath(u"menu.txt"_s);
        QVERIFY(startDunstPickingStartNext(dir, menu));
        FakeServices services;
        DBusNotificationService notifications(
            m_client, [&services] { return services.clock.monotonicNow(); });
        notifications.initialize();
        MainController state({ services.timers(), &notifications, &services.wakeLock });
        const QStringList names { u"Tea"_s, u"Walk"_s, u"Read"_s };
        // Only "Walk" stops the chain: "Tea" leads straight on to "Walk", "Read" waits for "Start
        // next", and nothing follows "Read".
        const QList<bool> steps { false, true, false };
        for (int i = 0; i < 3; ++i) {
            TimerRow *row = state.appendRow();
            row->setInitialDuration(60s);
            row->rename(names.at(i));
            row->setPauseAfter(steps.at(i));
        }
        QSignalSpy shown(&notifications, &DBusNotificationService::shown);
        // Asks dunst afresh on each call, so it can be retried inside QTRY_COMPARE.
        const auto displayed = [this] { return dunstctl({ u"count"_s, u"displayed"_s }); };

        state.toggleChain();
        state.setApplicationState(Qt::ApplicationInactive);
        services.scheduler.advance(60s);
        QVERIFY(shown.wait(5000));
        QTRY_COMPARE(displayed(), "1");
        // No step after "Tea", so "Walk" runs without an answer from the user.
        QVERIFY(state.chain().rowAt(1)->isRunning());

        services.scheduler.advance(60s);
        QVERIFY(state.chain().isPaused());
        QVERIFY(shown.wait(5000));
        // Still 1 and not 2: the notification for "Tea" has to be gone when the one for "Walk" is
        // up.
        QTRY_COMPARE(displayed(), "1");
        dunstctl({ u"context"_s });
        QTRY_VERIFY(state.chain().rowAt(2)->isRunning());
        QFile offered(menu);
        QVERIFY(offered.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(offered.readAll());
        QVERIFY2(lines.contains(u"#Start next (Timer Complete)"_s), qPrintable(lines));
        // The chain is waiting here, so there is nothing running that the notification could offer
        // to stop.
        QVERIFY2(!lines.contains(u"#Stop"_s), qPrintable(lines));

        services.scheduler.advance(60s);
        // The last row has ended and no other follows, which is what "List finished" in its
        // notification reports.
        QVERIFY(!state.anyRunning());
        QVERIFY(shown.wait(5000));
        QTRY_COMPARE(displayed(), "1");
        QCOMPARE(shown.count(), 3);

        // What was shown, newest first, as dunst's history keeps it.
        dunstctl({ u"close-all"_s });
        QTRY_COMPARE(displayed(), "0");
        const QJsonArray history = QJsonDocument::fromJson(dunstctl({ u"history"_s }))
                                       .object()[u"data"_s]
                                       .toArray()
                                       .at(0)
                                       .toArray();
        QStringList seen;
        for (const QJsonValue &entry : history) {
            const QJsonObject fields = entry.toObject();
            // Joins summary and body of each entry, for example "Timer Complete: Tea", so that
            // order and wording are checked in one comparison.
            seen << fields[u"summary"_s].toObject()[u"data"_s].toString() + u": "_s
                    + fields[u"body"_s].toObject()[u"data"_s].toString();
        }
        QCOMPARE(seen,
            (QStringList { u"Timer Complete: Read\nList finished"_s, u"Timer Complete: Walk"_s,
                u"Timer Complete: Tea"_s }));
    }

    void missingServerIsReportedOnce()
    {
        // No recorder is published and no dunst is started, so nobody owns the notifications name
        // on this bus.
        QDBusConnection bus = m_client;
        const QRegularExpression report(u"desktop notifications are not available"_s);
        // These two lines together demand exactly one such warning. The first swallows one match
        // and fails the test if none comes; the second fails it on any further match.
        QTest::ignoreMessage(QtWarningMsg, report);
        QTest::failOnWarning(report);

        DBusNotificationService service(bus);
        service.initialize();
        QSignalSpy shown(&service, &DBusNotificationService::shown);
        // Three attempts, so that a warning given for each of them would be caught.
        for (int id = 0; id < 3; ++id) {
            service.schedule(id, u"Timer Complete"_s, u"Tea"_s, 0us);
            // An entry has to leave the pending list even when it cannot be delivered.
            QTRY_VERIFY(service.pendingIds().isEmpty());
            // Gives the bus time to report the failed call before the next attempt, so that its
            // warning falls within the test.
            QVERIFY(roundTripToBus(bus));
        }
        // Nothing is on screen, so this must pass quietly, without another warning.
        service.cancelAll();
        QCOMPARE(shown.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDBusNotificationService)
#include "tst_dbusnotificationservice.moc"
