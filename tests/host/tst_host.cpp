#include "desktopportal.h"
#include "preferencesstore.h"
#include "savedstate.h"
#include "sharetext.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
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
    // Set for the next program started, on top of the usual environment.
    QList<std::pair<QString, QString>> m_extraEnvironment;

    QProcessEnvironment environment(const QString &lang) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, m_config->path());
        for (const auto &name : { u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s })
            env.remove(name);
        env.insert(u"LANG"_s, lang);
        for (const auto &[name, value] : m_extraEnvironment)
            env.insert(name, value);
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
        return text ? ShareText::decode(*text).value().at("current") : nlohmann::ordered_json();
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

    // The stored history's list names, newest first.
    QStringList storedHistoryNames() const
    {
        PreferencesStore store(m_config->filePath(u"rudozu/preferences.ini"_s));
        QStringList names;
        if (const auto text = store.getString(SavedState::stateKey)) {
            const auto document = ShareText::decode(*text);
            if (!document)
                return { u"unreadable: "_s + document.error().message() };
            for (const auto &list : document->at("history"))
                names.append(QString::fromStdString(list.at("name").get<std::string>()));
        }
        return names;
    }

    // A share link of a list `name` with `rows` one-minute rows.
    static QString shareLink(const std::string &name, int rows)
    {
        return u"https://"_s + QStringLiteral(RUDOZU_SHARE_HOST) + u"/rudozu?data="_s
            + QString::fromLatin1(QUrl::toPercentEncoding(shareText(name, rows), "-_.!~*'()"));
    }

    static QString shareText(const std::string &name, int rows)
    {
        nlohmann::ordered_json payload
            = { { "listName", name }, { "timers", nlohmann::ordered_json::array() } };
        for (int i = 1; i <= rows; ++i)
            payload["timers"].push_back(
                { { "duration", 60 }, { "step", false }, { "name", "Row " + std::to_string(i) } });
        return ShareText::encode(payload).value();
    }

    // Runs another start of the program to its end; its exit code, or -1
    // when it did not end within 10 s. `elapsed` is how long it ran.
    int secondStart(const QStringList &arguments, qint64 *elapsed = nullptr,
        const QString &workingDirectory = {})
    {
        QProcess second;
        second.setProcessEnvironment(environment(u"en_US.UTF-8"_s));
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!workingDirectory.isEmpty())
            second.setWorkingDirectory(workingDirectory);
        QElapsedTimer clock;
        clock.start();
        second.start(QStringLiteral(RUDOZU_PATH), arguments);
        if (!second.waitForFinished(10000)) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        if (elapsed)
            *elapsed = clock.elapsed();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    // The page is dimmed: a question is on screen.
    static bool asking(const QString &window)
    {
        const QImage shot = grab(window);
        if (shot.isNull())
            return false;
        const int gray = qGray(shot.pixel(shot.width() - 8, shot.height() / 2));
        return gray > 40 && gray < 200;
    }

    // A message shows in the window's snackbar: a bar of the light theme's
    // inverse surface along the bottom.
    static bool messageShown(const QString &window)
    {
        const QImage shot = grab(window);
        if (shot.isNull())
            return false;
        int bar = 0;
        for (int y = shot.height() - 100; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); x += 4)
                bar += shot.pixel(x, y) == 0xFF2F3036 ? 1 : 0;
        return bar > 1000;
    }

    // Of two top-level windows (decimal ids), the one higher in the stacking
    // order (the root's children are listed bottom to top), or empty.
    static QString topmostOf(const QString &a, const QString &b)
    {
        const QString tree = run(u"xwininfo"_s, { u"-root"_s, u"-children"_s });
        const auto hex = [](const QString &id) {
            return QStringLiteral("0x%1 ").arg(id.toULongLong(), 0, 16);
        };
        const qsizetype at = tree.indexOf(hex(a));
        const qsizetype bt = tree.indexOf(hex(b));
        if (at < 0 || bt < 0)
            return {};
        return at > bt ? a : b;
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

    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        // A user who has seen the first-run tutorial: its overlay would take
        // the keys that these tests type.
        PreferencesStore store(m_config->filePath(u"rudozu/preferences.ini"_s));
        QVERIFY(store.setBool(SavedState::tutorialShownKey, true));
    }

    void cleanup()
    {
        m_captureErrors = false;
        m_extraEnvironment.clear();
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
        // The application's name alone while idle, nothing before it.
        QTest::newRow("Japanese") << u"ja_JP.UTF-8"_s << u"Rudozu"_s;
        QTest::newRow("English") << u"en_US.UTF-8"_s << u"Vuzozaz"_s;
        QTest::newRow("French") << u"fr_FR.UTF-8"_s << u"Vuzozaz"_s;
        QTest::newRow("no locale") << QString() << u"Vuzozaz"_s;
    }

    void windowTitleFollowsTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        const QString window = startProgram(lang);
        QVERIFY(!window.isEmpty());
        const auto shown = [&window] {
            return run(u"xprop"_s, { u"-id"_s, window, u"_NET_WM_NAME"_s }).section(u" = "_s, 1);
        };
        QCOMPARE(shown(), u'"' + title + u'"');
        // Running, the row's time and name come first, and the name of the
        // application once, last.
        type(window, u"space"_s);
        const QRegularExpression running(
            u"^\"\\d\\d:\\d\\d [^\u2014]+ \u2014 "_s + title + u"\"$"_s);
        QTRY_VERIFY2(running.match(shown()).hasMatch(), qPrintable(shown()));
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
        QTest::newRow("SIGHUP") << u"SIGHUP"_s;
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
                const int number = how == u"SIGTERM" ? SIGTERM : how == u"SIGINT" ? SIGINT : SIGHUP;
                ::kill(pid_t(m_program.processId()), number);
            }
        }

        QVERIFY2(m_program.waitForFinished(5000), "still running 5 s after the request");
        const QByteArray errors = m_program.readAllStandardError();
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_program.exitCode() == 0, errors.constData());
        QVERIFY2(!errors.contains("ERROR: AddressSanitizer"), errors.constData());
        QCOMPARE(storedRowCount(), 2);
    }

    // Another tool's keys as QSettings wrote them, in the program's file:
    // typed values, lists with "@" items, keys with "/", an escaped blank. A
    // start that saves and an end leave each of them as QSettings read it,
    // and the next start reads the file in full.
    void otherToolsKeysSurviveTheProgram()
    {
        const QString path = m_config->filePath(u"rudozu/preferences.ini"_s);
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(u"other/bytes"_s, QByteArray("\x01\xff", 2));
            settings.setValue(u"other/point"_s, QPoint(3, 4));
            settings.setValue(u"other/list"_s, QStringList { u"@d"_s, u"e"_s });
            settings.setValue(u"other/typed"_s, QVariantList { QRect(1, 2, 3, 4), u"x"_s });
            settings.setValue(u"other/a/b"_s, u"slash"_s);
            settings.setValue(u"other/tab"_s, u"a\t"_s);
            settings.setValue(u"general/at"_s, u"@t"_s);
        }
        // QSettings trusts the time stamp of a file it has read: each reading
        // is of a copy of its own.
        int readings = 0;
        const auto otherKeys = [&] {
            const QString copy = path + u".copy"_s + QString::number(++readings);
            QFile::copy(path, copy);
            QVariantMap values;
            {
                QSettings settings(copy, QSettings::IniFormat);
                for (const QString &key : settings.allKeys()) {
                    if (key != SavedState::stateKey)
                        values.insert(key, settings.value(key));
                }
            }
            QFile::remove(copy);
            return values;
        };
        const QVariantMap before = otherKeys();
        QCOMPARE(before.size(), 8);

        m_captureErrors = true;
        for (const int rows : { 2, 3 }) {
            const QString window = startProgram(u"en_US.UTF-8"_s);
            QVERIFY(!window.isEmpty());
            type(window, u"ctrl+n"_s);
            QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), rows, 5000);
            m_program.terminate();
            QVERIFY(m_program.waitForFinished(5000));
            const QByteArray errors = m_program.readAllStandardError();
            QVERIFY2(!errors.contains("cannot parse"), errors.constData());
            const QVariantMap after = otherKeys();
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QCOMPARE(after.value(it.key()), it.value());
        }
        QCOMPARE(
            QDir(m_config->filePath(u"rudozu"_s)).entryList({ u"*unreadable*"_s }), QStringList());
    }

    // With a configuration folder that cannot be written, the window
    // manager's close asks first and the window stays; a signal still ends
    // the program at once.
    void closeWithAnUnsavedChangeAsks()
    {
        m_captureErrors = true;
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 1, 5000);
        // A regular file where the program's folder was: nothing can be
        // written there, not even by root.
        const QString folder = m_config->filePath(u"rudozu"_s);
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        type(window, u"ctrl+n"_s);
        QTest::qWait(500);
        requestClose(window);
        QTRY_VERIFY_WITH_TIMEOUT(asking(window), 10000);
        QCOMPARE(m_program.state(), QProcess::Running);

        ::kill(pid_t(m_program.processId()), SIGTERM);
        QVERIFY2(m_program.waitForFinished(5000), "still running 5 s after SIGTERM");
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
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
            + QString::fromLatin1(
                QUrl::toPercentEncoding(ShareText::encode(payload).value(), "-_.!~*'()"));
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

    // A second start hands its files and links to the running program and
    // ends at once without a window; the first imports them in order, after
    // its saved state, as links of its own command line. A second start
    // without arguments brings the first window to the front.
    void secondStartHandsOverToTheFirst()
    {
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTemporaryDir folder;
        QFile file(folder.filePath(u"from file.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(shareText("From file", 1).toUtf8());
        file.close();

        qint64 elapsed = 0;
        QCOMPARE(secondStart(
                     { u"hello"_s, u"from file.txt"_s, shareLink("Shared", 2), u"missing.txt"_s },
                     &elapsed, folder.path()),
            0);
        qInfo() << "the second start ended after" << elapsed << "ms";
        // About 0.2-0.7 s on two busy cores; the bound leaves room for a
        // machine shared with other builds, and still catches a start that
        // waits for a timeout or builds its window first.
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
        const QStringList windows
            = run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"rudozu"_s })
                  .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(windows, QStringList { window });

        QTRY_COMPARE_WITH_TIMEOUT(storedListName(), u"Shared"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 2, 5000);
        QCOMPARE(storedHistoryNames(), QStringList({ u"From file"_s, u"Rudozu"_s }));

        // Another window on top of it: a copy without a bus (unguarded), at
        // the same place.
        QTemporaryDir otherConfig;
        QProcessEnvironment otherEnv = environment(u"en_US.UTF-8"_s);
        otherEnv.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent"_s);
        otherEnv.insert(u"XDG_CONFIG_HOME"_s, otherConfig.path());
        QProcess other;
        other.setProcessEnvironment(otherEnv);
        other.start(QStringLiteral(RUDOZU_PATH), {});
        QVERIFY(other.waitForStarted());
        QString otherWindow;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(otherWindow = run(u"xdotool"_s,
                  { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(other.processId()),
                      u"--class"_s, u"rudozu"_s })
                                .section(u'\n', 0, 0))
                 .isEmpty(),
            15000);
        QCOMPARE(topmostOf(window, otherWindow), otherWindow);

        // A start without arguments raises the first one above it.
        QCOMPARE(secondStart({}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(topmostOf(window, otherWindow), window, 5000);
        QCOMPARE(m_program.state(), QProcess::Running);
        other.terminate();
        QVERIFY(other.waitForFinished(5000));
    }

    // Anyone on the session bus can call Open; all it can do is what a
    // link can: here the list of the name on screen waits for the question,
    // and the rest is dropped or refused.
    void forgedOpenOnlyImportsThroughTheQuestion()
    {
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(storedRowCount() == 1, 5000);
        const QString settings = m_config->filePath(u"rudozu/preferences.ini"_s);
        const QString appId = QStringLiteral(RUDOZU_APP_ID);
        QDBusMessage open
            = QDBusMessage::createMethodCall(appId, u"/"_s + QString(appId).replace(u'.', u'/'),
                u"org.freedesktop.Application"_s, u"Open"_s);
        open << QStringList { u"javascript:alert(1)"_s, u"/etc/passwd"_s, u"file:///dev/zero"_s,
            QUrl::fromLocalFile(settings).toString(),
            u"https://rudozu.example/rudozu?data="_s + QString(20 * 1024 * 1024, u'A'),
            shareLink("Rudozu", 3) }
             << QVariantMap { { u"activation-token"_s, 42 } };
        const QDBusMessage reply = QDBusConnection::sessionBus().call(open, QDBus::Block, 20000);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

        QTRY_VERIFY_WITH_TIMEOUT(asking(window), 10000);
        QCOMPARE(storedRowCount(), 1);
        type(window, u"Escape"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!asking(window), 5000);
        QCOMPARE(storedRowCount(), 1);
        QCOMPARE(storedListName(), u"Rudozu"_s);

        // Still the same program, still working.
        type(window, u"ctrl+n"_s);
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 2, 5000);
    }

    // Odd command lines end the same way on the first instance and through a
    // second start: nothing imported, the program running.
    void oddArgumentsAreDropped()
    {
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(storedRowCount() == 1, 5000);
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many.append(u"https://rudozu.example/rudozu?data=broken"_s + QString::number(i));
        QCOMPARE(secondStart(many), 0);
        // Linux refuses a single argument of 128 KiB or more (E2BIG); the
        // forged Open test sends a 20 MB one over the bus.
        QCOMPARE(
            secondStart({ u"https://rudozu.example/rudozu?data="_s + QString(120000, u'A') }), 0);
        // Bytes that are not UTF-8 (QProcess would encode them), through sh.
        QProcess raw;
        raw.setProcessEnvironment(environment(u"en_US.UTF-8"_s));
        raw.start(u"sh"_s,
            { u"-c"_s, u"exec \"$0\" \"$(printf '\\377\\376x')\" --help"_s,
                QStringLiteral(RUDOZU_PATH) });
        QVERIFY(raw.waitForFinished(10000));
        QCOMPARE(raw.exitCode(), 0);
        // A file name that is not UTF-8 (Latin-1) cannot be opened through
        // the program's names: the start that hands it over says so.
        raw.start(u"sh"_s,
            { u"-c"_s, u"exec \"$0\" \"$(printf '/tmp/caf\\351.txt')\""_s,
                QStringLiteral(RUDOZU_PATH) });
        QVERIFY(raw.waitForFinished(10000));
        QCOMPARE(raw.exitCode(), 0);
        const QByteArray log = raw.readAllStandardError();
        QVERIFY2(log.contains("[Rudozu] Deep link error: an argument is neither UTF-8 nor a file "
                              "name in the local encoding: %2Ftmp%2Fcaf%E9.txt"),
            log.constData());
        QCOMPARE(secondStart({ shareLink("After", 1) }), 0);
        QTRY_COMPARE_WITH_TIMEOUT(storedListName(), u"After"_s, 10000);
        QCOMPARE(m_program.state(), QProcess::Running);
    }

    // A link that does not parse, or a file that cannot be opened, handed
    // over by a second start, is logged by the running program as a link of
    // its own command line would be, and told in its window.
    void failureOfASecondStartIsShown_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("malformed link")
            << u"https://rudozu.example/rudozu?data=%ZZ"_s << QByteArray("the link is malformed");
        QTest::newRow("empty data")
            << u"https://rudozu.example/rudozu?data="_s << QByteArray("Deep link error: ");
        QTest::newRow("a name that is not UTF-8")
            << u"caf\\351.txt"_s << QByteArray("Cannot open file: its name is not UTF-8");
    }

    void failureOfASecondStartIsShown()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, logged);
        m_captureErrors = true;
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(storedRowCount() == 1, 5000);
        QVERIFY(!messageShown(window));
        if (argument.contains(u'\\')) {
            // Bytes that are not UTF-8 (QProcess would encode them), through
            // sh, naming a file that is there.
            QTemporaryDir folder;
            QProcess raw;
            raw.setProcessEnvironment(environment(u"en_US.UTF-8"_s));
            raw.setWorkingDirectory(folder.path());
            raw.start(u"sh"_s,
                { u"-c"_s,
                    u"name=\"$(printf '%1')\"; : > \"$name\"; exec \"$0\" \"$name\""_s.arg(
                        argument),
                    QStringLiteral(RUDOZU_PATH) });
            QVERIFY(raw.waitForFinished(10000));
            QVERIFY2(raw.exitCode() == 0, raw.readAllStandardError().constData());
        } else {
            QCOMPARE(secondStart({ argument }), 0);
        }
        QByteArray errors;
        QTRY_VERIFY2_WITH_TIMEOUT((errors += m_program.readAllStandardError()).contains(logged),
            errors.constData(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(messageShown(window), 5000);
        QCOMPARE(m_program.state(), QProcess::Running);
        QCOMPARE(storedRowCount(), 1);
    }

    // The window has the program's icon from its own resources, also when
    // nothing is installed: the window manager reads it from _NET_WM_ICON.
    void windowHasItsIcon()
    {
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        const QString icon = run(u"xprop"_s, { u"-id"_s, window, u"_NET_WM_ICON"_s });
        for (const auto &size : { u"Icon (16 x 16)"_s, u"Icon (48 x 48)"_s })
            QVERIFY2(icon.contains(size), qPrintable(icon.left(200)));
    }

    // Without a session bus the program cannot hand links over, says so
    // once, and otherwise works.
    void runsWithoutASessionBus()
    {
        QTemporaryDir nowhere;
        m_captureErrors = true;
        m_program.setProcessEnvironment({});
        QProcessEnvironment env = environment(u"en_US.UTF-8"_s);
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + nowhere.filePath(u"bus"_s));
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_program.start(QStringLiteral(RUDOZU_PATH), { shareLink("Without bus", 2) });
        QVERIFY(m_program.waitForStarted());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(window = run(u"xdotool"_s,
                  { u"search"_s, u"--onlyvisible"_s, u"--pid"_s,
                      QString::number(m_program.processId()), u"--class"_s, u"rudozu"_s })
                           .section(u'\n', 0, 0))
                 .isEmpty(),
            15000);
        QTRY_COMPARE_WITH_TIMEOUT(storedListName(), u"Without bus"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 2, 5000);
        requestClose(window);
        QVERIFY(m_program.waitForFinished(5000));
        QCOMPARE(m_program.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(m_program.readAllStandardError())
                                      .split(u'\n', Qt::SkipEmptyParts)
                                      .filter(u"second instance"_s);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(u"rudozu: "_s), qPrintable(lines.first()));
    }

    // Without a session bus the lock beside the preferences keeps a second
    // copy off the lists: it says why and ends, and the first one's lists
    // are whole after its next change.
    void secondCopyWithoutABusEnds()
    {
        m_extraEnvironment = { { u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s } };
        m_captureErrors = true;
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 1, 5000);
        const QString lockPath = m_config->filePath(u"rudozu/instance.lock"_s);
        QVERIFY(QFile::exists(lockPath));

        QProcess second;
        second.setProcessEnvironment(environment(u"en_US.UTF-8"_s));
        second.start(QStringLiteral(RUDOZU_PATH), { shareLink("Second copy", 3) });
        QVERIFY2(second.waitForFinished(10000), "the second copy still runs");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QString errors = QString::fromUtf8(second.readAllStandardError());
        const QString line = u"Rudozu is already running (the lock %1 is held by process %2); "
                             "this copy ends."_s.arg(lockPath)
                                 .arg(m_program.processId());
        QVERIFY2(errors.split(u'\n').contains(line), qPrintable(errors));
        // Its link cannot be handed over: it says so, and what to do.
        QVERIFY2(errors.contains(u"cannot be handed to the running copy: paste a link into its "
                                 "window (Ctrl+V)"_s),
            qPrintable(errors));

        QCOMPARE(m_program.state(), QProcess::Running);
        type(window, u"ctrl+n"_s);
        QTRY_COMPARE_WITH_TIMEOUT(storedRowCount(), 2, 5000);
        requestClose(window);
        QVERIFY(m_program.waitForFinished(5000));
        QCOMPARE(m_program.exitCode(), 0);
        QCOMPARE(storedListName(), u"Rudozu"_s);
        QCOMPARE(storedRowCount(), 2);
        QCOMPARE(storedHistoryNames(), QStringList());
        QVERIFY(!QFile::exists(lockPath));
    }

    // A lock left by a copy that was killed is taken over, not obeyed.
    void staleLockIsTakenOver()
    {
        // A shell's own pid, once it has ended.
        QProcess shell;
        shell.start(u"sh"_s, { u"-c"_s, u"echo $$"_s });
        QVERIFY(shell.waitForFinished(5000));
        const QByteArray deadPid = shell.readAllStandardOutput().trimmed();
        QVERIFY(deadPid.toLongLong() > 0);
        const QString lockPath = m_config->filePath(u"rudozu/instance.lock"_s);
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        const QByteArray text
            = deadPid + "\nrudozu\n" + QSysInfo::machineHostName().toUtf8() + '\n';
        QCOMPARE(lock.write(text), text.size());
        lock.close();

        m_extraEnvironment = { { u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s } };
        m_captureErrors = true;
        const QString window = startProgram(
            u"en_US.UTF-8"_s, QStringLiteral(RUDOZU_PATH), { shareLink("After a crash", 2) });
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(storedListName(), u"After a crash"_s, 10000);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine().trimmed().toLongLong(), m_program.processId());
        lock.close();
        requestClose(window);
        QVERIFY(m_program.waitForFinished(5000));
        QCOMPARE(m_program.exitCode(), 0);
        QCOMPARE(storedRowCount(), 2);
    }

    // Ctrl+V through the real X clipboard: a share link imports its list,
    // anything else changes nothing.
    void pasteFromTheClipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("listName");
        QTest::newRow("share link") << shareLink("Pasted", 2) << u"Pasted"_s;
        QTest::newRow("hello") << u"hello"_s << u"Rudozu"_s;
    }

    void pasteFromTheClipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, listName);
        if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
            QSKIP("xclip is not installed (scripts/deps.sh installs it)");
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(storedRowCount() == 1, 5000);
        QProcess owner;
        owner.start(u"xclip"_s, { u"-quiet"_s, u"-selection"_s, u"clipboard"_s });
        QVERIFY(owner.waitForStarted());
        owner.write(clipboard.toUtf8());
        owner.closeWriteChannel();
        QTest::qWait(300);
        type(window, u"ctrl+v"_s);
        if (listName == u"Rudozu"_s) {
            QTest::qWait(1000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(storedListName(), listName, 5000);
        QCOMPARE(m_program.state(), QProcess::Running);
        owner.terminate();
        owner.waitForFinished(2000);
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

    void windowFitsTheScreenWhenScaled_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("150 %") << u"1.5"_s;
        QTest::newRow("200 %") << u"2"_s;
    }

    void windowFitsTheScreenWhenScaled()
    {
        QFETCH(QString, scale);
        m_extraEnvironment = { { u"QT_SCALE_FACTOR"_s, scale } };
        const QString window = startProgram(u"en_US.UTF-8"_s);
        m_extraEnvironment.clear();
        QVERIFY(!window.isEmpty());
        const QStringList display = run(u"xdotool"_s, { u"getdisplaygeometry"_s }).split(u' ');
        QCOMPARE(display.size(), 2);
        const QString geometry = run(u"xdotool"_s, { u"getwindowgeometry"_s, window });
        static const QRegularExpression numbers(
            uR"(Position: (\d+),(\d+).*Geometry: (\d+)x(\d+))"_s,
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = numbers.match(geometry);
        QVERIFY2(match.hasMatch(), qPrintable(geometry));
        const int right = match.captured(1).toInt() + match.captured(3).toInt();
        const int bottom = match.captured(2).toInt() + match.captured(4).toInt();
        QVERIFY2(right <= display.at(0).toInt() && bottom <= display.at(1).toInt(),
            qPrintable(geometry));
        // Smaller than asked, but not below the minimum.
        QVERIFY(match.captured(3).toInt() < 1280 * scale.toDouble());
        QVERIFY(match.captured(4).toInt() >= 360 * scale.toDouble());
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

    // The desktop's own portal rather than the stand-in: GNOME's way of
    // changing the scheme while the program runs turns the page dark and
    // light again. Every frame is drawn anew on a change, so the colour
    // grabbed shows what the user sees.
    void pageFollowsTheDesktopsOwnPortalLive()
    {
        DesktopPortal portal;
        if (const QString why = portal.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        m_extraEnvironment = { { u"DBUS_SESSION_BUS_ADDRESS"_s, portal.address() } };
        const QString window = startProgram(u"en_US.UTF-8"_s);
        QVERIFY(!window.isEmpty());
        const auto pageColour = [&window] {
            const QImage shot = grab(window);
            return shot.isNull() ? QRgb(0) : shot.pixel(shot.width() - 8, shot.height() / 2);
        };
        constexpr QRgb light = 0xFFFAF8FF;
        constexpr QRgb dark = 0xFF121318;
        QTRY_COMPARE_WITH_TIMEOUT(pageColour(), light, 10000);
        for (const auto &[scheme, colour] :
            { std::pair(u"prefer-dark"_s, dark), std::pair(u"default"_s, light) }) {
            QElapsedTimer followed;
            followed.start();
            QVERIFY(portal.setColorScheme(scheme));
            QTRY_COMPARE_WITH_TIMEOUT(pageColour(), colour, 10000);
            qInfo().noquote() << scheme << "shown" << followed.elapsed() << "ms after gsettings";
        }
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

    // No display to open a window on: one line and 1, not Qt's abort with
    // its lines of advice.
    void noDisplay_data()
    {
        QTest::addColumn<QString>("display"); // empty: none at all
        QTest::newRow("none") << QString();
        QTest::newRow("one that is not there") << u":999"_s;
    }

    void noDisplay()
    {
        QFETCH(QString, display);
        QProcessEnvironment env = environment(u"en_US.UTF-8"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        if (display.isEmpty())
            env.remove(u"DISPLAY"_s);
        else
            env.insert(u"DISPLAY"_s, display);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(RUDOZU_PATH), {});
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines
            = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(u"rudozu: cannot open a window: "_s)
                && lines.first().contains(u"display"_s),
            qPrintable(lines.first()));
    }
};

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
