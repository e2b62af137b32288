#include "compressionutils.h"
#include "preferencesstore.h"
#include "savedstate.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class TestHost : public QObject
{
    Q_OBJECT

    // A configuration folder of each test's own: every test starts as a first run.
    std::unique_ptr<QTemporaryDir> m_config;
    QProcess m_program;
    QProcess m_portal;
    bool m_captureErrors = false;

    QProcessEnvironment environment(const QString &lang) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, m_config->path());
        for (const auto &name : { u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s })
            env.remove(name);
        env.insert(u"LANG"_s, lang);
        return env;
    }

    // Starts the program and returns its top-level window once it is mapped.
    QString startProgram(const QString &lang, const QString &program = QStringLiteral(RUDOZU_PATH),
        const QStringList &arguments = {})
    {
        m_program.setProcessEnvironment(environment(lang));
        m_program.setProcessChannelMode(
            m_captureErrors ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        m_program.start(program, arguments);
        if (!m_program.waitForStarted())
            return {};
        const QString pid = QString::number(m_program.processId());
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
            const QString window = run(u"xdotool"_s,
                { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid, u"--class"_s, u"rudozu"_s })
                                       .section(u'\n', 0, 0);
            if (!window.isEmpty())
                return window;
            QTest::qWait(100);
        }
        return {};
    }

    // The stored current list, or null when nothing is stored.
    nlohmann::ordered_json storedList() const
    {
        PreferencesStore store(m_config->filePath(u"rudozu/preferences.ini"_s));
        const auto text = store.getString(SavedState::stateKey);
        return text ? CompressionUtils::decompressToJson(*text).value().at("current")
                    : nlohmann::ordered_json();
    }
    int storedRowCount() const
    {
        const auto list = storedList();
        return list.is_null() ? -1 : int(list.at("timers").size());
    }
    QString storedListName() const
    {
        const auto list = storedList();
        return list.is_null() ? QString()
                              : QString::fromStdString(list.at("name").get<std::string>());
    }

    // Gives the window the keyboard focus and types `keys` (xdotool's names).
    static void type(const QString &window, const QString &keys)
    {
        run(u"xdotool"_s, { u"windowfocus"_s, u"--sync"_s, window });
        run(u"xdotool"_s, { u"key"_s, u"--clearmodifiers"_s, keys });
    }

    // Asks the window to close as a window manager's close button does.
    static void requestClose(const QString &window, int times = 1)
    {
        run(QStringLiteral(WMCLOSE_PATH), { window, QString::number(times) });
    }

    static QImage grab(const QString &window)
    {
        QProcess import;
        import.start(u"import"_s, { u"-window"_s, window, u"png:-"_s });
        import.waitForFinished(10000);
        return QImage::fromData(import.readAllStandardOutput(), "PNG");
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the test command runs the tests under xvfb-run)");
        for (const auto &tool : { u"xdotool"_s, u"xprop"_s, u"import"_s })
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool));
    }

    void init() { m_config = std::make_unique<QTemporaryDir>(); }

    void cleanup()
    {
        m_captureErrors = false;
        m_program.terminate();
        if (!m_program.waitForFinished(5000))
            m_program.kill();
        m_program.waitForFinished();
        m_portal.closeWriteChannel();
        if (m_portal.state() != QProcess::NotRunning && !m_portal.waitForFinished(2000))
            m_portal.kill();
    }

    void windowTitleFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        // The window's own title, then the application's name.
        QTest::newRow("Japanese") << u"ja_JP.UTF-8"_s << u"rudozu — Rudozu"_s;
        QTest::newRow("English") << u"en_US.UTF-8"_s << u"rudozu — Vuzozaz"_s;
        QTest::newRow("French") << u"fr_FR.UTF-8"_s << u"rudozu — Vuzozaz"_s;
        QTest::newRow("no locale") << QString() << u"rudozu — Vuzozaz"_s;
    }

    void windowTitleFollowsTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        const QString window = startProgram(lang);
        QVERIFY(!window.isEmpty());
        const QString name = run(u"xprop"_s, { u"-id"_s, window, u"_NET_WM_NAME"_s });
        QCOMPARE(name.section(u" = "_s, 1), u'"' + title + u'"');
    }

    void normalEndKeepsTheLastChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("window manager's close") << u"close"_s;
        QTest::newRow("two close requests at once") << u"close twice"_s;
        QTest::newRow("close while a dialog is open") << u"close over dialog"_s;
        QTest::newRow("close while a save is pending") << u"close pending"_s;
        QTest::newRow("Ctrl+Q") << u"ctrl+q"_s;
        QTest::newRow("SIGTERM") << u"SIGTERM"_s;
        QTest::newRow("SIGINT") << u"SIGINT"_s;
    }

    void normalEndKeepsTheLastChange()
    {
        QFETCH(QString, how);
        m_captureErrors = true;
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        // The first run stores its one default row.
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 1, 5000);

        // Ctrl+N adds a row, which is saved at the end of that event.
        type(window, u"ctrl+n"_s);
        if (how == u"close pending") {
            // The close request queues right behind the key press.
            requestClose(window);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 2, 5000);
            if (how == u"close") {
                requestClose(window);
            } else if (how == u"close twice") {
                requestClose(window, 2);
            } else if (how == u"close over dialog") {
                // The list name's button opens the rename dialog.
                run(u"xdotool"_s,
                    { u"mousemove"_s, u"--window"_s, window, u"600"_s, u"32"_s, u"click"_s,
                        u"1"_s });
                QTest::qWait(300);
                requestClose(window);
            } else if (how == u"ctrl+q") {
                type(window, how);
            } else {
                ::kill(pid_t(m_program.processId()), how == u"SIGTERM" ? SIGTERM : SIGINT);
            }
        }

        QVERIFY2(m_program.waitForFinished(5000), "still running 5 s after the request");
        const QByteArray errors = m_program.readAllStandardError();
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_program.exitCode() == 0, errors.constData());
        QVERIFY2(!errors.contains("ERROR: AddressSanitizer"), errors.constData());
        QCOMPARE(storedRowCount(), 2);
    }

    void sharedListOfTheSameNameAsksFirst_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rows");
        QTest::newRow("OK replaces the list") << u"Return"_s << 3;
        QTest::newRow("Cancel keeps it") << u"Escape"_s << 1;
    }

    void sharedListOfTheSameNameAsksFirst()
    {
        QFETCH(QString, key);
        QFETCH(int, rows);
        // Every first run's list is named "Rudozu"; so is the shared one.
        nlohmann::ordered_json payload
            = { { "listName", "Rudozu" }, { "timers", nlohmann::ordered_json::array() } };
        for (int i = 1; i <= 3; ++i)
            payload["timers"].push_back({ { "duration", 60 * i }, { "step", false },
                { "name", "Shared " + std::to_string(i) } });
        const QString link = u"https://"_s + QStringLiteral(RUDOZU_SHARE_HOST) + u"/rudozu?data="_s
            + QString::fromLatin1(QUrl::toPercentEncoding(
                CompressionUtils::compressJson(payload).value(), "-_.!~*'()"));
        const QString window
            = startProgram(u"en_US.UTF-8"_s, QStringLiteral(RUDOZU_PATH), { link });
        QVERIFY(!window.isEmpty());

        // The question dims the page behind it (darker than the page, but not
        // the black of a window that has not drawn yet).
        const QRgb page = 0xFFFAF8FF;
        QImage shot;
        const auto dimmed = [](QRgb pixel) { return qGray(pixel) > 40 && qGray(pixel) < 200; };
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = grab(window),
                !shot.isNull() && dimmed(shot.pixel(shot.width() - 8, shot.height() / 2))),
            10000);
        QCOMPARE(storedRowCount(), 1);

        type(window, key);
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = grab(window),
                !shot.isNull() && shot.pixel(shot.width() - 8, shot.height() / 2) == page),
            5000);
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), rows, 5000);
        QCOMPARE(storedListName(), u"Rudozu"_s);
        requestClose(window);
        QVERIFY(m_program.waitForFinished(5000));
        QCOMPARE(m_program.exitCode(), 0);
        QCOMPARE(storedRowCount(), rows);
    }

    void windowOpensAtItsPlaceAndSize()
    {
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        const QString geometry = run(u"xdotool"_s, { u"getwindowgeometry"_s, window });
        QVERIFY2(geometry.contains(u"Position: 10,10"_s), qPrintable(geometry));
        QVERIFY2(geometry.contains(u"Geometry: 1280x720"_s), qPrintable(geometry));
        const QString hints = run(u"xprop"_s, { u"-id"_s, window, u"WM_NORMAL_HINTS"_s });
        QVERIFY2(hints.contains(u"minimum size: 360 by 360"_s), qPrintable(hints));
    }

    void pageBackgroundFollowsTheDesktop_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("dark") << u"1"_s << QRgb(0xFF121318);
        QTest::newRow("light") << u"2"_s << QRgb(0xFFFAF8FF);
    }

    void pageBackgroundFollowsTheDesktop()
    {
        QFETCH(QString, scheme);
        QFETCH(QRgb, background);
        m_portal.start(QStringLiteral(FAKEPORTAL_PATH), { scheme });
        QVERIFY(m_portal.waitForReadyRead(5000));
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QImage shot;
        // The first frame may still be on its way when the window maps.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = grab(window),
                !shot.isNull() && shot.pixel(shot.width() - 8, shot.height() / 2) == background),
            10000);
    }

    void missingApplicationLibrary_data()
    {
        QTest::addColumn<QString>("library"); // what data/app.so is, if anything
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QString() << u"cannot load the application library"_s;
        QTest::newRow("no entry point") << u"libz"_s << u"has no entry point"_s;
    }

    void missingApplicationLibrary()
    {
        QFETCH(QString, library);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString program = dir.filePath(u"rudozu"_s);
        QVERIFY(QFile::copy(QStringLiteral(RUDOZU_PATH), program));
        QVERIFY(QDir(dir.path()).mkdir(u"data"_s));
        if (!library.isEmpty()) {
            const QString zlib = run(
                u"sh"_s, { u"-c"_s, u"ldconfig -p | grep -m1 'libz.so.1 ' | sed 's/.*=> //'"_s });
            QVERIFY(QFile::copy(zlib, dir.filePath(u"data/app.so"_s)));
        }

        QProcess process;
        process.setProcessEnvironment(environment(u"en_US.UTF-8"_s));
        process.start(program, {});
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines
            = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(u"rudozu: "_s) && lines.first().contains(reason),
            qPrintable(lines.first()));
        QVERIFY(run(u"xdotool"_s, { u"search"_s, u"--class"_s, u"rudozu"_s }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
