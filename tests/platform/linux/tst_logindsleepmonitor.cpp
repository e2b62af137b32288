#include "logindsleepmonitor.h"
#include "privatebus.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// logind on a bus of the test's own: a connection that owns logind's name
// sends PrepareForSleep as logind does around a suspend.
class TestLogindSleepMonitor : public QObject
{
    Q_OBJECT

private:
    static QDBusMessage prepareForSleep(bool start)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            LogindSleepMonitor::path, LogindSleepMonitor::interface, u"PrepareForSleep"_s);
        signal << start;
        return signal;
    }

    PrivateBus m_bus;
    QDBusConnection m_client { QString() };

private Q_SLOTS:
    void initTestCase()
    {
        START_PRIVATE_BUS_OR_SKIP(m_bus);
        m_client = m_bus.connect(u"client"_s);
        QVERIFY(m_client.isConnected());
    }

    void cleanupTestCase() { m_bus.stop(); }

    // Only the end of a sleep counts, and only from logind itself; logind
    // may start after the program.
    void reportsTheResumeFromLogindOnly()
    {
        LogindSleepMonitor monitor(m_client);
        QVERIFY(monitor.isListening());
        QSignalSpy resumed(&monitor, &SleepMonitor::resumed);

        QDBusConnection impostor = m_bus.connect(u"impostor"_s);
        QVERIFY(impostor.send(prepareForSleep(false)));
        QVERIFY(roundTripToBus(impostor));

        QDBusConnection logind = m_bus.connect(u"logind"_s);
        QVERIFY(logind.registerService(LogindSleepMonitor::service));
        QVERIFY(logind.send(prepareForSleep(true)));
        QVERIFY(logind.send(prepareForSleep(false)));
        QVERIFY(resumed.wait(5000));
        QVERIFY(roundTripToBus(logind));
        QVERIFY(roundTripToBus(m_client));
        QCoreApplication::processEvents();
        QCOMPARE(resumed.count(), 1);
    }

    void noBusNoReports()
    {
        LogindSleepMonitor monitor(QDBusConnection(u"never connected"_s));
        QVERIFY(!monitor.isListening());
    }
};

QTEST_GUILESS_MAIN(TestLogindSleepMonitor)
#include "tst_logindsleepmonitor.moc"
