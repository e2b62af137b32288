// The main window's place and size between runs, on the offscreen platform's
// one 800 x 800 screen (no frame: the frame's place is the window's).

#include "preferencesstore.h"
#include "windowgeometry.h"
#include "windowplacement.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u"preferences.ini"_s); }

    // A hidden window at its first placement, as the engine makes it.
    static std::unique_ptr<QQuickWindow> firstWindow()
    {
        auto window = std::make_unique<QQuickWindow>();
        window->setMinimumSize(QSize(360, 360));
        window->resize(640, 480);
        window->setFramePosition(QPoint(10, 10));
        return window;
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        QFile::remove(path());
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    }

    void storedGeometryThatFitsIsRestored()
    {
        {
            PreferencesStore store(path());
            QVERIFY(store.setString(WindowGeometry::key, u"100,50,500,400,normal"_s));
        }
        PreferencesStore store(path());
        auto window = firstWindow();
        WindowPlacement placement(*window, store);
        QVERIFY(placement.restore());
        QCOMPARE(window->geometry(), QRect(100, 50, 500, 400));
        QCOMPARE(window->windowStates(), Qt::WindowNoState);
    }

    void badStoredGeometryKeepsTheFirstPlacementAndTouchesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("garbage") << u"}{ \x01"_s;
        QTest::newRow("negative") << u"-50,-40,500,400,normal"_s;
        QTest::newRow("larger than the screen") << u"0,0,1000,700,maximized"_s;
        QTest::newRow("on a screen that is gone") << u"1700,100,500,400,normal"_s;
    }

    void badStoredGeometryKeepsTheFirstPlacementAndTouchesNothing()
    {
        QFETCH(QString, stored);
        {
            PreferencesStore store(path());
            QVERIFY(store.setBool(u"has_shown_tutorial"_s, true));
            QVERIFY(store.setString(WindowGeometry::key, stored));
        }
        const QByteArray before = contents(path());
        PreferencesStore store(path());
        auto window = firstWindow();
        WindowPlacement placement(*window, store);
        QVERIFY(!placement.restore());
        QCOMPARE(window->geometry(), QRect(10, 10, 640, 480));
        QCOMPARE(window->windowStates(), Qt::WindowNoState);
        QCOMPARE(contents(path()), before);

        // Once shown and closed, the window's own geometry replaces it.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->close();
        QCOMPARE(
            PreferencesStore(path()).getString(WindowGeometry::key), u"10,10,640,480,normal"_s);
        QCOMPARE(PreferencesStore(path()).getBool(u"has_shown_tutorial"_s), true);
    }

    // A maximised window keeps the place and size it had before; closing
    // it writes both, and the next run opens it maximised over them (that
    // the window manager then takes the window back there is checked under
    // a real one, in the host's tests).
    void maximisedWindowKeepsItsNormalGeometry()
    {
        {
            PreferencesStore store(path());
            auto window = firstWindow();
            WindowPlacement placement(*window, store);
            QVERIFY(!placement.restore());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->setFramePosition(QPoint(120, 70));
            window->resize(500, 400);
            QVERIFY(placement.save());
            QCOMPARE(store.getString(WindowGeometry::key), u"120,70,500,400,normal"_s);

            window->showMaximized();
            // The whole screen, less the platform's stand-in frame.
            QTRY_VERIFY(window->width() > 700 && window->height() > 700);
            // Longer than it takes the geometry to settle.
            QTest::qWait(WindowPlacement::kSettleMs * 2);
            window->close();
            QCOMPARE(store.getString(WindowGeometry::key), u"120,70,500,400,maximized"_s);
        }
        PreferencesStore store(path());
        auto window = firstWindow();
        WindowPlacement placement(*window, store);
        QVERIFY(placement.restore());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowStates(), Qt::WindowMaximized);
        // Closed again without a change: the geometry to go back to stays.
        QTest::qWait(WindowPlacement::kSettleMs * 2);
        window->close();
        QCOMPARE(store.getString(WindowGeometry::key), u"120,70,500,400,maximized"_s);
    }

    void failedWriteIsReported()
    {
        // A folder where the file should be: nothing can be written.
        QTemporaryDir dir;
        const QString blocked = dir.filePath(u"preferences.ini"_s);
        QVERIFY(QDir().mkpath(blocked + u"/x"_s));
        PreferencesStore store(blocked);
        auto window = firstWindow();
        WindowPlacement placement(*window, store);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!placement.save());
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
