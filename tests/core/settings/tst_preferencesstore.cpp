#include "preferencesstore.h"

#include <QElapsedTimer>
#include <QFile>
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
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferencesstore.moc"
