#include "preferencesstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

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

    void lockOfALiveWriterStays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        QLockFile held(path + u".lock"_s);
        QVERIFY(held.tryLock(0));
        PreferencesStore store(path);
        QVERIFY(QFile::exists(path + u".lock"_s));
        QVERIFY(held.isLocked());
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
        QVERIFY(!QFile::exists(aside)); // nothing is touched before a write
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
        QVERIFY(!store.setString(u"key"_s, u"one"_s));
        QVERIFY(!store.setString(u"key"_s, u"two"_s));

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(store.setString(u"key"_s, u"three"_s));
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"three"_s);
    }

    void unreadableFileIsNeverWritten()
    {
        QTemporaryDir dir;
        // Root reads a file of mode 000; a folder in the file's place cannot
        // be read by anyone.
        const QString path = dir.filePath(u"prefs.ini"_s);
        QVERIFY(QDir().mkdir(path));
        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Unreadable);
        QVERIFY(!store.setString(u"key"_s, u"value"_s));
        QVERIFY(!store.setBool(u"flag"_s, true));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList { u"prefs.ini"_s });
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferencesstore.moc"
