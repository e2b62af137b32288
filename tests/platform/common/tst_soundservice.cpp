#include "helperprocess.h"
#include "soundservice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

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
    // Three alerts: each returns at once and fails, and `line` is the only
    // line of ours in the log. Preparing the first tells `known` before any
    // alert fails.
    static void alertsFailFastAndLogOnce(const QString &path, const QRegularExpression &line,
        std::optional<SoundPlayer::Failure> known)
    {
        // The media back end says more in its own words; only ours count.
        static QStringList soundLines;
        soundLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (qstrcmp(context.category, "rudozu.sound") == 0)
                    soundLines.append(message);
            });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        SoundService sound(path);
        QSignalSpy errors(&sound, &SoundService::errorOccurred);
        QSignalSpy failures(&sound, &SoundPlayer::alertFailed);
        QSignalSpy played(&sound, &SoundPlayer::alertPlayed);
        for (int alert = 0; alert < 3; ++alert) {
            sound.prepareAlertSound();
            QTest::qWait(50);
            QCOMPARE(sound.knownFailure(), known);
            QElapsedTimer played;
            played.start();
            sound.playAlertSound();
            QVERIFY(played.elapsed() < 100);
            QTRY_COMPARE_WITH_TIMEOUT(errors.count(), alert + 1, 10000);
            QVERIFY(!sound.isPlaying());
            // Every failing alert is told to the screen, not only the first.
            QCOMPARE(failures.count(), alert + 1);
        }
        QCOMPARE(played.count(), 0);
        QVERIFY2(soundLines.size() == 1, qPrintable(soundLines.join(u'\n')));
        QVERIFY2(
            line.match(soundLines.constFirst()).hasMatch(), qPrintable(soundLines.constFirst()));
    }

    [[nodiscard]] static bool inChild() { return qEnvironmentVariableIsSet("RUDOZU_SOUND_CHILD"); }

    void initTestCase()
    {
        // A child of brokenBackEndIsLoggedOnce keeps the environment it got.
        if (inChild())
            return;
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
        QSignalSpy played(&sound, &SoundPlayer::alertPlayed);
        QSignalSpy failures(&sound, &SoundPlayer::alertFailed);
        sound.playAlertSound();
        QTRY_VERIFY_WITH_TIMEOUT(sound.isPlaying(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 10000);
        stopProcess(recorder);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(played.count(), 1);
        QCOMPARE(failures.count(), 0);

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

    // A player made ahead is ready on the next turn of the event loop; the
    // alert then only starts it, and the next start makes a new one.
    void alertIsPreparedAhead()
    {
        SoundService sound(SoundService::defaultAlertPath());
        QSignalSpy prepared(&sound, &SoundService::prepared);
        sound.prepareAlertSound();
        sound.prepareAlertSound();
        QVERIFY(!sound.isPrepared());
        QVERIFY(prepared.wait(10000));
        QVERIFY(sound.isPrepared());
        // The test's sound server is an output.
        if (m_skip.isEmpty())
            QCOMPARE(sound.knownFailure(), std::nullopt);
        sound.playAlertSound();
        QVERIFY(!sound.isPrepared());
        QCOMPARE(prepared.count(), 1);
        sound.prepareAlertSound();
        QVERIFY(prepared.wait(10000));
        QCOMPARE(prepared.count(), 2);
    }

    // Whatever is wrong with the sound, playing returns at once and each
    // reason is logged once, however many alerts fail for it.
    void brokenSoundIsLoggedOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing file") << QByteArray() << u"the file is missing"_s;
        QTest::newRow("corrupt file")
            << QByteArray("ID3 this is not an mp3 at all").repeated(200) << QString();
    }
    void brokenSoundIsLoggedOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"alert.mp3"_s);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        std::optional<SoundPlayer::Failure> known;
        if (!logged.isEmpty())
            known = SoundPlayer::Failure::MissingFile;
        else if (!m_skip.isEmpty())
            known = SoundPlayer::Failure::NoOutput;
        alertsFailFastAndLogOnce(path,
            QRegularExpression(u"^no alert sound: "_s + QRegularExpression::escape(path) + u" - "_s
                + (logged.isEmpty() ? u".+"_s : QRegularExpression::escape(logged))),
            known);
    }

    // Without a sound server, or without the media back end's plugins, alerts
    // fail just as fast, and one line says why. The back end reads its
    // environment once per process, so each case runs this test program
    // again, in a child process with the case's environment.
    void brokenBackEndIsLoggedOnce_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("reason");
        const QString none = m_runtime.filePath(u"none"_s);
        QTest::newRow("no sound server")
            << QStringList { u"PULSE_SERVER=unix:"_s + none } << u"there is no audio output"_s;
        // The back end's plugins, less those that read MP3.
        const QString plugins = m_runtime.filePath(u"plugins"_s);
        QDir().mkpath(plugins);
        const QString systemPlugins = QStringLiteral(RUDOZU_GSTREAMER_PLUGINS);
        const QDir system(systemPlugins);
        for (const QString &plugin : system.entryList({ u"libgst*.so"_s }, QDir::Files)) {
            if (!plugin.contains(u"mpg123"_s) && !plugin.contains(u"audioparsers"_s)
                && !plugin.contains(u"libav"_s))
                QFile::link(system.filePath(plugin), QDir(plugins).filePath(plugin));
        }
        QTest::newRow("no MP3 decoder") << QStringList { u"GST_PLUGIN_SYSTEM_PATH_1_0="_s + plugins,
            u"GST_PLUGIN_PATH_1_0="_s + none,
            u"GST_REGISTRY_1_0="_s + m_runtime.filePath(u"registry.bin"_s) }
                                        << u"(?!there is no audio output).+"_s;
    }
    void brokenBackEndIsLoggedOnce()
    {
        if (inChild())
            QSKIP("the parent's case");
        QFETCH(QStringList, environment);
        QFETCH(QString, reason);
        if (QString::fromUtf8(QTest::currentDataTag()) == u"no MP3 decoder"_s
            && !QFileInfo::exists(QStringLiteral(RUDOZU_GSTREAMER_PLUGINS)))
            QSKIP("the media back end's plugins are not where Debian puts them");
        QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
        childEnvironment.insert(u"RUDOZU_SOUND_CHILD"_s, reason);
        childEnvironment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        for (const QString &entry : environment)
            childEnvironment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        QProcess child;
        child.setProcessEnvironment(childEnvironment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        endWithTest(child);
        child.start(QCoreApplication::applicationFilePath(), { u"alertsInTheChild"_s });
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            output.constData());
        QVERIFY2(
            output.contains("PASS   : TestSoundService::alertsInTheChild()"), output.constData());
    }
    void alertsInTheChild()
    {
        if (!inChild())
            QSKIP("runs in a child process of brokenBackEndIsLoggedOnce");
        const QString path = SoundService::defaultAlertPath();
        const QString reason = qEnvironmentVariable("RUDOZU_SOUND_CHILD");
        alertsFailFastAndLogOnce(path,
            QRegularExpression(
                u"^no alert sound: "_s + QRegularExpression::escape(path) + u" - "_s + reason),
            reason == u"there is no audio output"_s ? std::optional(SoundPlayer::Failure::NoOutput)
                                                    : std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSoundService)
#include "tst_soundservice.moc"
