// The main window under a real window manager (Openbox) on a display of its
// own, 1600 x 1000: where its frame appears, and that it comes back where
// the user left it.

#include "preferencesstore.h"
#include "savedstate.h"
#include "windowgeometry.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Drives the program from outside, as a child process on a private Xvfb display managed by
// Openbox, and reads its window through xdotool, xprop and xwininfo. The display and window
// manager are started once for all tests, while each test gets a new configuration folder. Within
// a test, start() finds the framed window, settledGeometry() waits until it rests, and
// closeAndWait() ends the run. The folder outlives these runs, so a second start() sees what the
// first one saved.
class TestHostWindow : public QObject
{
    Q_OBJECT

    static constexpr QRect kScreen { 0, 0, 1600, 1000 };
    QProcess m_server;
    QProcess m_windowManager;
    // Empty until the server has reported its number, so environment() and run() reach the right
    // display only after that point in initTestCase().
    QString m_display;
    std::unique_ptr<QTemporaryDir> m_config;
    QProcess m_program;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        return env;
    }

    // Blocks until the command ends, for 10 s at most. A command that fails to start gives an
    // empty string, which callers see as "nothing found yet" and may poll again.
    QString run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Must match where the program looks: start() passes the same folder as XDG_CONFIG_HOME.
    QString preferencesPath() const { return m_config->filePath(u"rudozu/preferences.ini"_s); }

    // Starts the program and returns its window once the window manager has
    // framed it.
    QString start(const QString &scale = u"1"_s)
    {
        QProcessEnvironment env = environment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"QT_SCALE_FACTOR"_s, scale);
        env.insert(u"XDG_CONFIG_HOME"_s, m_config->path());
        env.insert(u"LANG"_s, u"en_US.UTF-8"_s);
        // Both variables take precedence over LANG, so a value inherited from the developer's
        // session would undo the line above.
        env.remove(u"LANGUAGE"_s);
        env.remove(u"LC_ALL"_s);
        // Not the test bus: the other tests' programs hold the program's name
        // there and would take this start over.
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(RUDOZU_PATH), {});
        if (!m_program.waitForStarted())
            return {};
        const QString pid = QString::number(m_program.processId());
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
            // The search prints one window id per line; the first is taken.
            const QString window = run(u"xdotool"_s,
                { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid, u"--class"_s, u"rudozu"_s })
                                       .section(u'\n', 0, 0);
            // A window can be visible before it has its frame, and geometry() needs the extents,
            // so an id alone does not end the wait.
            if (!window.isEmpty() && !frameExtents(window).isEmpty())
                return window;
            QTest::qWait(100);
        }
        // Reached when 15 s have passed or the program has exited early; callers check for the
        // empty id.
        return {};
    }

    // left, right, top, bottom; empty before the window manager framed it.
    QList<int> frameExtents(const QString &window) const
    {
        const QString line = run(u"xprop"_s, { u"-id"_s, window, u"_NET_FRAME_EXTENTS"_s });
        // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5" gives 1, 1, 20, 5. Without the property
        // there is no " = " in the output, so the list stays empty.
        const QStringList parts = line.section(u" = "_s, 1).split(u", "_s, Qt::SkipEmptyParts);
        QList<int> numbers;
        for (const QString &part : parts)
            numbers.append(part.toInt());
        return numbers.size() == 4 ? numbers : QList<int>();
    }

    // The window's content and its frame, in the screen's pixels.
    std::pair<QRect, QRect> geometry(const QString &window) const
    {
        const QString info = run(u"xwininfo"_s, { u"-id"_s, window });
        // Picks the number after "name:" in the xwininfo text, with a minus sign for windows past
        // the left or top edge. A field that is not found reads as 0.
        const auto field = [&info](const QString &name) {
            const QRegularExpression re(name + uR"(:\s+(-?\d+))"_s);
            return re.match(info).captured(1).toInt();
        };
        const QRect content(field(u"Absolute upper-left X"_s), field(u"Absolute upper-left Y"_s),
            field(u"Width"_s), field(u"Height"_s));
        const QList<int> e = frameExtents(window);
        if (e.size() != 4)
            return { content, QRect() };
        // The extents are ordered left, right, top, bottom, but adjusted() takes left, top, right,
        // bottom. With extents 1, 1, 20, 5, content at 301,220 sized 900x600 gives a frame at
        // 300,200 sized 902x625.
        return { content, content.adjusted(-e[0], -e[2], e[1], e[3]) };
    }

    // The geometry once it has stopped changing, and a little longer, so
    // that the program has taken it in.
    std::pair<QRect, QRect> settledGeometry(const QString &window) const
    {
        auto last = geometry(window);
        // Five equal readings in a row, 100 ms apart, count as settled; any change starts the
        // count again. After 100 rounds the last reading is returned even if the window still
        // moves.
        for (int stable = 0, i = 0; stable < 5 && i < 100; ++i) {
            QTest::qWait(100);
            const auto now = geometry(window);
            stable = now == last ? stable + 1 : 0;
            last = now;
        }
        return last;
    }

    bool closeAndWait(const QString &window)
    {
        run(QStringLiteral(WMCLOSE_PATH), { window });
        // Waiting for the exit matters as much as the close: the next start() reuses m_program,
        // and the preferences are read back after the run has ended.
        return m_program.waitForFinished(10000) && m_program.exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const auto &tool :
            { u"Xvfb"_s, u"openbox"_s, u"xdotool"_s, u"xprop"_s, u"xwininfo"_s }) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(tool + u" is not installed (scripts/deps.sh installs it)"_s));
        }
        // A display of its own, its number written to standard output.
        m_server.start(u"Xvfb"_s,
            { u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s, u"-nolisten"_s,
                u"tcp"_s, u"-noreset"_s });
        QVERIFY(m_server.waitForStarted());
        // Waits for a whole line, so that a number is not read half written. "5\n" becomes ":5".
        QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 10000);
        m_display = u":"_s + QString::fromLatin1(m_server.readLine()).trimmed();
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(u"openbox"_s, { u"--sm-disable"_s });
        QVERIFY(m_windowManager.waitForStarted());
        // A running process is not yet a managing one. The window manager sets this root property
        // once it has taken charge; a window opened earlier could be seen without a frame.
        QTRY_VERIFY_WITH_TIMEOUT(
            run(u"xprop"_s, { u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s }).contains(u"window id"_s),
            10000);
    }

    void cleanupTestCase()
    {
        // The window manager is a client of the server, so it goes first.
        for (QProcess *process : { &m_windowManager, &m_server }) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }

    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        PreferencesStore store(preferencesPath());
        // Written before the program first runs, so every start finds the tutorial marked as
        // shown.
        QVERIFY(store.setBool(SavedState::tutorialShownKey, true));
    }

    void cleanup()
    {
        m_program.terminate();
        // After closeAndWait() the process is already gone; waitForFinished() then returns false
        // and kill() has nothing to act on. The wait and the kill matter for tests that end, or
        // fail, with the program still running.
        if (!m_program.waitForFinished(5000))
            m_program.kill();
        m_program.waitForFinished();
    }

    void firstFrameIsOnTheScreen_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("100 %") << u"1"_s;
        QTest::newRow("150 %") << u"1.5"_s;
        QTest::newRow("200 %") << u"2"_s;
    }

    void firstFrameIsOnTheScreen()
    {
        QFETCH(QString, scale);
        const QString window = start(scale);
        QVERIFY(!window.isEmpty());
        const auto [content, frame] = settledGeometry(window);
        // contains() is also false for the null frame that geometry() returns without extents.
        QVERIFY2(kScreen.contains(frame),
            qPrintable(u"frame %1,%2 %3x%4"_s.arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())));
        // The title bar is on it, not just the content.
        QVERIFY(frame.top() < content.top());
    }

    void placeAndSizeAreKeptBetweenRuns()
    {
        QString window = start();
        QVERIFY(!window.isEmpty());
        run(u"xdotool"_s, { u"windowsize"_s, window, u"900"_s, u"600"_s });
        run(u"xdotool"_s, { u"windowmove"_s, window, u"300"_s, u"200"_s });
        const auto [content, frame] = settledGeometry(window);
        QCOMPARE(content.size(), QSize(900, 600));
        // The bounds leave 50 pixels of slack around the requested 300,200, yet rule out the first
        // placement at 10,10, so the comparison after the restart cannot pass by default.
        QVERIFY(frame.top() >= 150 && frame.left() >= 250);
        QVERIFY(closeAndWait(window));

        window = start();
        QVERIFY(!window.isEmpty());
        const auto [contentAgain, frameAgain] = settledGeometry(window);
        QCOMPARE(contentAgain, content);
        QCOMPARE(frameAgain, frame);
        // Another close without a change keeps it.
        QVERIFY(closeAndWait(window));
        // A third run shows an offset, such as the height of the title bar, that would be added at
        // each save and restore.
        window = start();
        QVERIFY(!window.isEmpty());
        QCOMPARE(settledGeometry(window).second, frame);
    }

    // Maximised at the close, maximised at the next start; restored, the
    // window goes back to where it was before.
    void maximisedStateIsKept()
    {
        QString window = start();
        QVERIFY(!window.isEmpty());
        run(u"xdotool"_s, { u"windowsize"_s, window, u"800"_s, u"500"_s });
        run(u"xdotool"_s, { u"windowmove"_s, window, u"200"_s, u"150"_s });
        const auto normal = settledGeometry(window);
        // Captures the window id by reference, so after the restart it asks about the new window.
        const auto maximized = [&] {
            return run(u"xprop"_s, { u"-id"_s, window, u"_NET_WM_STATE"_s })
                .contains(u"_NET_WM_STATE_MAXIMIZED_VERT"_s);
        };
        run(QStringLiteral(WMMAXIMIZE_PATH), { window, u"on"_s });
        QTRY_VERIFY_WITH_TIMEOUT(maximized(), 5000);
        QCOMPARE(settledGeometry(window).first.width(), kScreen.width());
        QVERIFY(closeAndWait(window));

        window = start();
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(maximized(), 5000);
        QCOMPARE(settledGeometry(window).first.width(), kScreen.width());
        run(QStringLiteral(WMMAXIMIZE_PATH), { window, u"off"_s });
        QTRY_VERIFY_WITH_TIMEOUT(!maximized(), 5000);
        QCOMPARE(settledGeometry(window), normal);
        QVERIFY(closeAndWait(window));
        // The stored value reads x,y,width,height,state. section() from index 4 takes the state:
        // "200,150,800,500,normal" gives "normal".
        QCOMPARE(
            PreferencesStore(preferencesPath()).getString(WindowGeometry::key)->section(u',', 4),
            u"normal"_s);
    }

    // A stored geometry that no screen can show: the first placement, and
    // the rest of the preferences as they were.
    void storedGeometryOffTheScreenIsIgnored_data()
    {
        QTest::addColumn<QString>("stored");
        // The left edge, 1700, lies beyond the 1600 pixels of the screen.
        QTest::newRow("on a screen that is gone") << u"1700,100,900,600,normal"_s;
        // The maximised state has to be dropped along with the size, which the _NET_WM_STATE check
        // below confirms.
        QTest::newRow("larger than the screen") << u"0,0,2000,1400,maximized"_s;
        QTest::newRow("garbage") << u"x,y"_s;
    }

    void storedGeometryOffTheScreenIsIgnored()
    {
        QFETCH(QString, stored);
        {
            PreferencesStore store(preferencesPath());
            QVERIFY(store.setString(WindowGeometry::key, stored));
        }
        const QString window = start();
        QVERIFY(!window.isEmpty());
        const auto [content, frame] = settledGeometry(window);
        QCOMPARE(content.size(), QSize(1280, 720));
        QCOMPARE(frame.topLeft(), QPoint(10, 10));
        QVERIFY(
            !run(u"xprop"_s, { u"-id"_s, window, u"_NET_WM_STATE"_s }).contains(u"MAXIMIZED"_s));
        // Read while the program is still running, so this shows that starting up and placing the
        // window leave the stored text untouched.
        PreferencesStore store(preferencesPath());
        QCOMPARE(store.getBool(SavedState::tutorialShownKey), true);
        QCOMPARE(store.getString(WindowGeometry::key), stored);
    }
};

// The test opens no window of its own, so it needs no display to start; the X tools are given
// theirs by run().
QTEST_GUILESS_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
