/*
 * Checks the sound and vibration settings and the file-backed store under them. Each test works in
 * its own temporary folder, and a second store on the same path stands for the next run of the
 * program, so a check through it sees what reached the disk.
 */
#include "preferencesstore.h"
#include "appsettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soundIsOnInAFreshStore()
    {
        QTemporaryDir dir;
        PreferencesStore store(dir.filePath(u"prefs.ini"_s));
        AppSettings notifier(store);
        // The first value is the sound, the second the vibration.
        QCOMPARE(notifier.settings(), (Settings { true, false }));
    }

    void toggledSoundSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            // The inner scope ends the first store before the file is opened again.
            PreferencesStore store(path);
            AppSettings notifier(store);
            QSignalSpy changed(&notifier, &AppSettings::settingsChanged);
            notifier.toggleSound();
            QCOMPARE(changed.count(), 1);
            QVERIFY(!notifier.soundEnabled());
            // Toggling the vibration has no effect here: no second signal, and the value is still
            // off after the restart.
            notifier.toggleVibration();
            QCOMPARE(changed.count(), 1);
        }
        // A new store object reads the file back, as the next run would.
        PreferencesStore store(path);
        QCOMPARE(store.getBool(AppSettings::soundKey), std::optional<bool>(false));
        AppSettings notifier(store);
        QCOMPARE(notifier.settings(), (Settings { false, false }));
    }

    void failedWriteKeepsTheSwitch()
    {
        QTemporaryDir dir;
        // A path below a regular file can never be written, not even by root.
        QFile blocker(dir.filePath(u"file"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PreferencesStore store(dir.filePath(u"file/prefs.ini"_s));
        AppSettings notifier(store);
        QSignalSpy changed(&notifier, &AppSettings::settingsChanged);
        // The write comes before the change: when it fails, the sound stays on and no signal is
        // sent.
        notifier.toggleSound();
        QVERIFY(notifier.soundEnabled());
        QCOMPARE(changed.count(), 0);
    }

    void storeKeepsTypedValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        // Characters that mean something in an INI file: separator, quotes, and a semicolon that
        // can start a comment.
        const QString text = u"H4sI日本語 / = + \"quoted\" ;comment"_s;
        {
            PreferencesStore store(path);
            QVERIFY(store.setString(u"rudozu_state"_s, text));
            QVERIFY(store.setBool(u"has_shown_tutorial"_s, true));
        }
        PreferencesStore store(path);
        QCOMPARE(store.getString(u"rudozu_state"_s), std::optional<QString>(text));
        QCOMPARE(store.getBool(u"has_shown_tutorial"_s), std::optional<bool>(true));
        // Text that is no boolean reads as absent, not as false.
        QCOMPARE(store.getBool(u"rudozu_state"_s), std::nullopt);
        QCOMPARE(store.getString(u"missing"_s), std::nullopt);
        QVERIFY(store.remove(u"rudozu_state"_s));
        // A new store reads the file, so this shows that the key is gone from the disk, not just
        // from memory.
        QVERIFY(!PreferencesStore(path).contains(u"rudozu_state"_s));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_appsettings.moc"
