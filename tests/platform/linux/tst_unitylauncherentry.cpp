#include "timerrow.h"
#include "fakeservices.h"
#include "launcherprogress.h"
#include "privatebus.h"
#include "timerchain.h"
#include "unitylauncherentry.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Watches the bus for launcher entry updates, as a dock does.
class LauncherRecorder : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.Recorder")

public:
    struct Update
    {
        QString path;
        QString appUri;
        QVariantMap properties;
    };
    QList<Update> updates;

    // "0.2" for a visible progress, "0.2!" when urgent too, "-" when cleared.
    [[nodiscard]] QStringList shown() const
    {
        QStringList list;
        for (const Update &update : updates) {
            const QVariantMap &p = update.properties;
            if (!p.value(u"progress-visible"_s).toBool()) {
                list << (p.value(u"urgent"_s).toBool() ? u"-!"_s : u"-"_s);
                continue;
            }
            list << QString::number(p.value(u"progress"_s).toDouble(), 'g', 3)
                    + (p.value(u"urgent"_s).toBool() ? u"!"_s : QString());
        }
        return list;
    }

public Q_SLOTS:
    void onUpdate(const QString &appUri, const QVariantMap &properties)
    {
        updates.append({ message().path(), appUri, properties });
    }
    void Sync() { }
};

class TestUnityLauncherEntry : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    QDBusConnection m_client { QString() };
    std::unique_ptr<QDBusConnection> m_dockBus;
    LauncherRecorder m_dock;

    // Every signal the client sent so far has reached the dock.
    void sync()
    {
        QVERIFY(roundTrip(m_client, m_dockBus->baseService(), u"/recorder"_s,
            u"org.example.Recorder"_s, u"Sync"_s));
    }

    // Starts the chain and lets `seconds` pass, one at a time, as a counting
    // row sees them; then waits until the dock has every signal.
    void startAndRun(TimerChain &chain, FakeServices &services, int seconds)
    {
        chain.toggleChain();
        for (int second = 0; second < seconds; ++second)
            services.scheduler.advance(1s);
        sync();
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_PRIVATE_BUS_OR_SKIP(m_bus);
        m_client = m_bus.connect(u"client"_s);
        m_dockBus = std::make_unique<QDBusConnection>(m_bus.connect(u"dock"_s));
        QVERIFY(
            m_dockBus->registerObject(u"/recorder"_s, &m_dock, QDBusConnection::ExportAllSlots));
        QVERIFY(m_dockBus->connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s,
            u"Update"_s, &m_dock, SLOT(onUpdate(QString, QVariantMap))));
    }
    void cleanupTestCase()
    {
        m_dockBus.reset();
        m_bus.stop();
    }

    // Progress rises once per shown second, asks for attention while a step
    // waits, and is cleared when nothing runs; an idle chain sends nothing.
    void followsTheChain()
    {
        FakeServices services;
        TimerChain chain(services.timers());
        const QList<bool> pauseFlags { true, false, true };
        for (const bool pauseAfter : pauseFlags) {
            TimerRow *row = chain.appendRow();
            row->setInitialDuration(5s);
            row->setPauseAfter(pauseAfter);
        }
        UnityLauncherEntry entry(m_client, u"org.example.rudozu"_s);
        QCOMPARE(entry.objectPath(), u"/org/example/rudozu/LauncherEntry"_s);
        LauncherProgress progress(chain, &entry);

        // Idle: not a single signal.
        services.scheduler.advance(60s);
        sync();
        QCOMPARE(m_dock.updates.size(), 0);

        startAndRun(chain, services, 5);
        QCOMPARE(m_dock.shown(),
            (QStringList { u"0"_s, u"0.2"_s, u"0.4"_s, u"0.6"_s, u"0.8"_s, u"1!"_s }));
        const LauncherRecorder::Update first = m_dock.updates.first();
        QCOMPARE(first.appUri, u"application://org.example.rudozu.desktop"_s);
        QCOMPARE(first.path, u"/org/example/rudozu/LauncherEntry"_s);
        QCOMPARE(first.properties.value(u"progress"_s).metaType(), QMetaType::fromType<double>());
        QCOMPARE(
            first.properties.value(u"progress-visible"_s).metaType(), QMetaType::fromType<bool>());

        // A dock that comes later asks what the entry shows.
        QDBusMessage query = QDBusMessage::createMethodCall(m_client.baseService(),
            entry.objectPath(), u"com.canonical.Unity.LauncherEntry"_s, u"Query"_s);
        // Asynchronous: the entry answers from this very thread.
        QDBusPendingCallWatcher call(m_dockBus->asyncCall(query));
        QSignalSpy answered(&call, &QDBusPendingCallWatcher::finished);
        QVERIFY(answered.wait(5000));
        const QDBusMessage answer = call.reply();
        QVERIFY2(answer.type() == QDBusMessage::ReplyMessage, qPrintable(answer.errorMessage()));
        QCOMPARE(answer.signature(), u"sa{sv}"_s);
        QCOMPARE(
            answer.arguments().at(0).toString(), u"application://org.example.rudozu.desktop"_s);
        const QVariantMap queried
            = qdbus_cast<QVariantMap>(answer.arguments().at(1).value<QDBusArgument>());
        QCOMPARE(queried.value(u"urgent"_s), QVariant(true));

        // Waiting at the step sends nothing more, however long it waits.
        m_dock.updates.clear();
        services.scheduler.advance(10min);
        sync();
        QCOMPARE(m_dock.updates.size(), 0);

        // Row 2 runs into row 3 without a step; after row 3 the entry clears.
        startAndRun(chain, services, 10);
        QCOMPARE(m_dock.shown(),
            (QStringList { u"0"_s, u"0.2"_s, u"0.4"_s, u"0.6"_s, u"0.8"_s, u"0"_s, u"0.2"_s,
                u"0.4"_s, u"0.6"_s, u"0.8"_s, u"-"_s }));

        m_dock.updates.clear();
        services.scheduler.advance(10min);
        sync();
        QCOMPARE(m_dock.updates.size(), 0);

        // A pause clears the entry; so does the program's end while it runs.
        chain.toggleChain();
        services.scheduler.advance(1s);
        chain.toggleChain();
        chain.toggleChain();
        sync();
        QCOMPARE(m_dock.shown(), (QStringList { u"0"_s, u"0.2"_s, u"-"_s, u"0.2"_s }));
        m_dock.updates.clear();
        {
            LauncherProgress second(chain, &entry);
        }
        sync();
        QCOMPARE(m_dock.shown(), (QStringList { u"0.2"_s, u"-"_s }));
    }

    // A long row moves the bar by whole hundredths, not every second.
    void longRowSendsOneUpdatePerHundredth()
    {
        FakeServices services;
        TimerChain chain(services.timers());
        chain.appendRow()->setInitialDuration(200s);
        UnityLauncherEntry entry(m_client, u"org.example.rudozu"_s);
        LauncherProgress progress(chain, &entry);
        sync();
        m_dock.updates.clear();
        startAndRun(chain, services, 10);
        QCOMPARE(m_dock.shown(),
            (QStringList { u"0"_s, u"0.01"_s, u"0.02"_s, u"0.03"_s, u"0.04"_s, u"0.05"_s }));
    }
};

QTEST_GUILESS_MAIN(TestUnityLauncherEntry)
#include "tst_unitylauncherentry.moc"
