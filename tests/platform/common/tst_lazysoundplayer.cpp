// The program's sound player: the media back end comes with the first timer,
// not with the start, and one that does not load leaves the timers silent.

#include "lazysoundplayer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Whether a file whose path holds `name` is mapped into this process.
bool mapped(const QByteArray &name)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestLazySoundPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: nothing else in this process may have loaded the back end.
    void backEndLoadsWithTheFirstTimer()
    {
        QVERIFY(!mapped("libQt6Multimedia"));
        LazySoundPlayer sound;
        QVERIFY(!mapped("/sound.so"));
        QVERIFY(!mapped("libQt6Multimedia"));
        QVERIFY(!sound.backEnd());

        // The timer that asks is not kept waiting: the loading follows on
        // the event loop.
        sound.prepareAlertSound();
        QVERIFY(!mapped("/sound.so"));
        QTRY_VERIFY(sound.backEnd());
        SoundPlayer *const backEnd = sound.backEnd();
        QVERIFY(mapped("/data/sound.so"));
        QVERIFY(mapped("libQt6Multimedia"));
        QCOMPARE(backEnd->parent(), &sound);
        // Later timers keep it.
        sound.prepareAlertSound();
        QCOMPARE(sound.backEnd(), backEnd);
    }

    void missingBackEndIsToldOnceAndChangesNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        LazySoundPlayer sound(folder.filePath(u"sound.so"_s), nullptr);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                u"^no alert sound: the sound back end did not load - .*sound\\.so"_s));
        QTest::failOnWarning(QRegularExpression(u"sound back end"_s));
        QVERIFY(!sound.knownFailure());
        sound.prepareAlertSound();
        QTest::qWait(0);
        // Known once the first timer has started, before any alert.
        QCOMPARE(sound.knownFailure(), SoundPlayer::Failure::PlayerFailed);
        sound.playAlertSound();
        sound.prepareAlertSound();
        QTest::qWait(0);
        QVERIFY(!sound.backEnd());
    }
};

QTEST_GUILESS_MAIN(TestLazySoundPlayer)
#include "tst_lazysoundplayer.moc"
