#include "helperprocess.h"
#include "soundservice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Plays the alert into a PulseAudio server of the test's own with a null
// sink, and records that sink's monitor: only a recording shows that sound
// came out (without a sound server, playback "ends normally" all the same).
class TestSoundService : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QProcess m_pulse;
    QString m_server;
    QString m_skip;

    [[nodiscard]] QProcessEnvironment pulseEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        environment.insert(u"HOME"_s, m_runtime.path());
        environment.insert(u"PULSE_SERVER"_s, m_server);
        return environment;
    }

    // The RMS amplitude of a WAV file, as sox measures it; -1 when unknown.
    static double rmsOf(const QString &wav)
    {
        QProcess sox;
        sox.start(u"sox"_s, { wav, u"-n"_s, u"stat"_s });
        if (!sox.waitForFinished(10000))
            return -1;
        const QString report = QString::fromUtf8(sox.readAllStandardError());
        const QRegularExpressionMatch match
            = QRegularExpression(u"RMS\\s+amplitude:\\s+([0-9.]+)"_s).match(report);
        return match.hasMatch() ? match.captured(1).toDouble() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &tool : { u"pulseaudio"_s, u"parecord"_s, u"sox"_s }) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                m_skip = tool + u" is not installed (scripts/deps.sh installs it)"_s;
                return;
            }
        }
        QVERIFY(m_runtime.isValid());
        const QString socket = m_runtime.filePath(u"native"_s);
        m_server = u"unix:"_s + socket;
        // Before anything of Qt Multimedia starts: this process plays to our
        // server only.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("PULSE_SERVER", m_server.toLocal8Bit());
        // Without a session bus, the sound server (and libraries here) would
        // start one through X11 that outlives the test: point them at none.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + m_runtime.filePath(u"no-bus"_s).toLocal8Bit());

        m_pulse.setProcessEnvironment(pulseEnvironment());
        m_pulse.setProcessChannelMode(QProcess::MergedChannels);
        endWithTest(m_pulse);
        m_pulse.start(u"pulseaudio"_s,
            { u"-n"_s, u"--daemonize=no"_s, u"--use-pid-file=no"_s, u"--exit-idle-time=-1"_s,
                u"--disallow-exit"_s, u"-L"_s,
                u"module-native-protocol-unix auth-anonymous=1 socket="_s + socket, u"-L"_s,
                u"module-null-sink sink_name=test_null"_s });
        QVERIFY(m_pulse.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(socket) || m_pulse.state() != QProcess::Running,
            "pulseaudio did not come up", 10000);
        QVERIFY2(m_pulse.state() == QProcess::Running, m_pulse.readAll().constData());
    }

    void cleanupTestCase() { stopProcess(m_pulse); }

    void alertShipsBesideTheLibrary()
    {
        const QFileInfo alert(SoundService::defaultAlertPath());
        QCOMPARE(alert.fileName(), u"alert.mp3"_s);
        QVERIFY2(alert.exists(), qPrintable(alert.filePath()));
        QVERIFY(alert.size() > 0);
        QVERIFY(QFileInfo::exists(alert.dir().filePath(u"../app.so"_s)));
        QCOMPARE(SoundService().alertPath(), alert.filePath());
    }

    void alertIsHeard()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QTemporaryDir dir;
        const QString recording = dir.filePath(u"rec.wav"_s);
        QProcess recorder;
        recorder.setProcessEnvironment(pulseEnvironment());
        recorder.setProcessChannelMode(QProcess::ForwardedChannels);
        endWithTest(recorder);
        recorder.start(
            u"parecord"_s, { u"-d"_s, u"test_null.monitor"_s, u"--file-format=wav"_s, recording });
        QVERIFY(recorder.waitForStarted());
        // The monitor delivers silence from the start: data means recording.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 4096, 10000);

        SoundService sound(SoundService::defaultAlertPath());
        QSignalSpy errors(&sound, &SoundService::errorOccurred);
        sound.playAlertSound();
        QTRY_VERIFY_WITH_TIMEOUT(sound.isPlaying(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 10000);
        stopProcess(recorder);
        QCOMPARE(errors.count(), 0);

        const double rms = rmsOf(recording);
        QVERIFY2(rms > 0.001, qPrintable(u"RMS amplitude %1"_s.arg(rms)));
    }

    // A second alert while the first still sounds plays from the beginning,
    // and one after the first has ended plays again.
    void newAlertStartsOver()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        SoundService sound(SoundService::defaultAlertPath());
        QSignalSpy errors(&sound, &SoundService::errorOccurred);
        sound.playAlertSound();
        QTRY_VERIFY_WITH_TIMEOUT(sound.position() >= 700ms, 10000);
        QVERIFY(sound.isPlaying());

        sound.playAlertSound();
        QVERIFY(sound.isPlaying());
        QVERIFY(sound.position() < 700ms);
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 10000);

        QSignalSpy playing(&sound, &SoundService::playingChanged);
        sound.playAlertSound();
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 10000);
        QCOMPARE(playing.count(), 2);
        QCOMPARE(playing.at(0).at(0).toBool(), true);
        QCOMPARE(playing.at(1).at(0).toBool(), false);
        QCOMPARE(errors.count(), 0);
    }

    void missingFileIsReported()
    {
        QTemporaryDir dir;
        SoundService sound(dir.filePath(u"nothing.mp3"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"alert sound is missing"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot play"_s));
        // What the media back end itself says about it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"pipeline"_s));
        QSignalSpy errors(&sound, &SoundService::errorOccurred);
        sound.playAlertSound();
        QVERIFY(errors.wait(10000));
        QVERIFY(!sound.isPlaying());
    }
};

QTEST_GUILESS_MAIN(TestSoundService)
#include "tst_soundservice.moc"
