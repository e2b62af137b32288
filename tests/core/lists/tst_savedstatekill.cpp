#include "fakecurrentlist.h"
#include "fakeprompts.h"
#include "preferencesstore.h"
#include "savedstate.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

// A program that saves in a loop is killed at pseudo-random moments; each
// time the store must load and hold a whole document of the generation
// written last, or of the one after it (written but not yet reported).
class TestSavedStateKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeSurvivesKills()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        QRandomGenerator random(20240917);
        qint64 lastSeen = 0;
        for (int round = 0; round < 15; ++round) {
            QProcess saver;
            saver.start(QStringLiteral(SAVESTATESTRESS_PATH), { path });
            QVERIFY(saver.waitForStarted());
            // Let it write a few generations, then kill it at some moment of
            // the next one (a write with its fsync takes some milliseconds).
            const int lines = 1 + int(random.bounded(10));
            QByteArray output;
            while (output.count('\n') < lines) {
                QVERIFY2(saver.waitForReadyRead(10000), "the saver stopped writing");
                output += saver.readAllStandardOutput();
            }
            QThread::usleep(random.bounded(25000));
            // SIGKILL, or TerminateProcess on Windows.
            saver.kill();
            QVERIFY(saver.waitForFinished());
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
            output += saver.readAllStandardOutput();
            const QList<QByteArray> printed = output.trimmed().split('\n');
            const qint64 reported = printed.last().toLongLong();
            QVERIFY(reported > lastSeen);

            PreferencesStore store(path);
            FakeCurrentList host;
            FakePrompts prompts;
            SavedState state(store, host, prompts);
            QTest::failOnWarning(QRegularExpression(u"Error loading state"_s));
            state.loadState();
            QVERIFY(!store.contains(SavedState::unreadableStateKey));

            const qint64 generation = host.name.mid(4).toLongLong();
            QVERIFY2(generation == reported || generation == reported + 1,
                qPrintable(u"stored %1, reported %2"_s.arg(host.name).arg(reported)));
            QCOMPARE(int(host.rows.size()), 40);
            for (std::size_t i = 0; i < host.rows.size(); ++i) {
                QCOMPARE(host.rows[i].duration.count(), generation);
                QCOMPARE(host.rows[i].name, u"row %1 of generation %2"_s.arg(i).arg(generation));
            }
            // The history holds earlier generations, most recent first.
            qint64 previous = generation;
            for (const TimerList &list : state.history()) {
                const qint64 listGeneration = list.name.mid(4).toLongLong();
                QVERIFY(listGeneration < previous);
                QCOMPARE(int(list.timers.size()), 40);
                QCOMPARE(list.timers.back()["duration"].get<qint64>(), listGeneration);
                previous = listGeneration;
            }
            QVERIFY(state.history().size() <= SavedState::historyCapacity);
            lastSeen = generation;
        }
    }
};

QTEST_GUILESS_MAIN(TestSavedStateKill)
#include "tst_savedstatekill.moc"
