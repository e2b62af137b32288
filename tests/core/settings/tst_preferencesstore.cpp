#include "preferencesstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "superuser.h"

using namespace Qt::StringLiterals;

class TestPreferencesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyLockOfAKilledWriterDoesNotHoldUpWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        QFile lock(path + u".lock"_s);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();

        PreferencesStore store(path);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(store.setString(u"key"_s, u"value"_s));
        // QLockFile would wait 30 s for such a lock to grow stale.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"value"_s);
    }

    // On the first run not even the configuration folder exists.
    void firstWriteMakesTheFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"config/rudozu/prefs.ini"_s);
        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Read);
        QVERIFY(store.setBool(u"flag"_s, true));
        QCOMPARE(PreferencesStore(path).getBool(u"flag"_s), true);
    }

    // A lock that an earlier version holds (or a process of another user)
    // neither stops a write nor is taken away.
    void lockOfALiveWriterStaysAndDoesNotHoldUpWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        QLockFile held(path + u".lock"_s);
        QVERIFY(held.tryLock(0));
        PreferencesStore store(path);
        QVERIFY(store.setString(u"key"_s, u"value"_s));
        QVERIFY(QFile::exists(path + u".lock"_s));
        QVERIFY(held.isLocked());
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"value"_s);
    }

    // The previous version read and wrote this file with QSettings: each
    // must read what the other wrote, whatever the text holds.
    void valuesReadTheSameInQSettings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("share text")
            << u"H4sIAAAAAAAAA6tWSs7PS8tMV7JSMjQw0FFKzs8rzs9JBXKUjJVqAQA+Aw=="_s;
        QTest::newRow("boolean") << u"true"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("starts with @") << u"@Variant(not one)"_s;
        QTest::newRow("separators") << u"a,b;c=d #e"_s;
        QTest::newRow("quotes and backslashes") << u"say \"hi\" \\ C:\\x"_s;
        QTest::newRow("spaces at the ends") << u"  padded  "_s;
        QTest::newRow("control characters") << u"line\nnext\ttab\x01\x00"
                                               "1f"_s;
        QTest::newRow("not ASCII") << u"タイマー caf\u00e9 \U0001F600"_s;
    }

    void valuesReadTheSameInQSettings()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString ours = dir.filePath(u"ours.ini"_s);
        {
            PreferencesStore store(ours);
            QVERIFY(store.setString(u"rudozu_state"_s, value));
            QVERIFY(store.setBool(u"soundEnabled"_s, false));
        }
        {
            QSettings settings(ours, QSettings::IniFormat);
            QCOMPARE(settings.value(u"rudozu_state"_s).toString(), value);
            QCOMPARE(settings.value(u"soundEnabled"_s).toBool(), false);
            QCOMPARE(settings.status(), QSettings::NoError);
        }

        const QString theirs = dir.filePath(u"theirs.ini"_s);
        {
            QSettings settings(theirs, QSettings::IniFormat);
            settings.setValue(u"rudozu_state"_s, value);
            settings.setValue(u"soundEnabled"_s, false);
            settings.setValue(u"other/key"_s, u"kept"_s);
        }
        PreferencesStore store(theirs);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Read);
        QCOMPARE(store.getString(u"rudozu_state"_s), value);
        QCOMPARE(store.getBool(u"soundEnabled"_s), false);
        // What this program does not know goes on as QSettings wrote it.
        QVERIFY(store.setBool(u"soundEnabled"_s, true));
        QSettings settings(theirs, QSettings::IniFormat);
        QCOMPARE(settings.value(u"other/key"_s).toString(), u"kept"_s);
        QCOMPARE(settings.value(u"rudozu_state"_s).toString(), value);
    }

    // QSettings keeps a read's format error as its status for good; every
    // write after it must still report its own result.
    void malformedFileIsKeptAsideAndLaterWritesSucceed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        const QByteArray garbage("soundEnabled=false\n\x01\xfe garbage\n[broken\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }

        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Malformed);
        const QString aside = store.keptAsidePath();
        QVERIFY(aside.startsWith(dir.filePath(u"prefs.unreadable-"_s)));
        QVERIFY(aside.endsWith(u".ini"_s));
        QVERIFY(store.isKeptAside());
        QCOMPARE(store.getBool(u"soundEnabled"_s), false);

        QVERIFY(store.setString(u"key"_s, u"one"_s));
        QVERIFY(store.setString(u"key"_s, u"two"_s));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);

        PreferencesStore reopened(path);
        QCOMPARE(reopened.readStatus(), PreferencesStore::ReadStatus::Read);
        QCOMPARE(reopened.getString(u"key"_s), u"two"_s);
        QCOMPARE(reopened.getBool(u"soundEnabled"_s), false);
    }

    // Too large to be a preferences file: refused without reading it, kept
    // aside whole, and replaced by a file of what the program holds.
    void oversizedFileIsKeptAsideUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("soundEnabled=false\n") > 0);
            // Sparse: no disk space taken.
            QVERIFY(file.resize(200 * 1024 * 1024));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot parse .+more than"_s));
        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Malformed);
        QVERIFY(!store.contains(u"soundEnabled"_s));
        QVERIFY(store.isKeptAside());
        QCOMPARE(QFileInfo(store.keptAsidePath()).size(), 200 * 1024 * 1024);
        QVERIFY(store.setString(u"key"_s, u"value"_s));
        QVERIFY(QFileInfo(path).size() < 100);
        QCOMPARE(QFileInfo(store.keptAsidePath()).size(), 200 * 1024 * 1024);
    }

    void failedWriteIsReportedAndTheNextSuccessToo()
    {
        QTemporaryDir dir;
        // A file where the folder should be: fails for root as well.
        const QString folder = dir.filePath(u"config"_s);
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString path = folder + u"/prefs.ini"_s;
        PreferencesStore store(path);
        QSignalSpy failing(&store, &PreferencesStore::writeFailingChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write .+prefs.ini"_s));
        QVERIFY(!store.setString(u"key"_s, u"one"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write .+prefs.ini"_s));
        QVERIFY(!store.setString(u"key"_s, u"two"_s));
        QVERIFY(store.writeFailing());
        QVERIFY(!store.lastWriteError().isEmpty());
        QCOMPARE(failing.size(), 1);
        // A value that did not reach the disk is not reported as stored.
        QVERIFY(!store.contains(u"key"_s));

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(store.setString(u"key"_s, u"three"_s));
        QVERIFY(!store.writeFailing());
        QCOMPARE(failing.size(), 2);
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"three"_s);
    }

    // Root reads any file; a file that nobody can read needs another user.
    void fileWithoutReadPermissionIsNeverWritten()
    {
        if (!permissionBitsHold())
            QSKIP("the superuser reads every file, and Windows files are not locked by these bits");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("key=old\n") > 0);
        }
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot read .+prefs.ini"_s));
        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Unreadable);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^not written"_s));
        QVERIFY(!store.setString(u"key"_s, u"new"_s));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("key=old\n"));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferencesstore.moc"
