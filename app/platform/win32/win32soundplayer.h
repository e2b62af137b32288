#pragma once

#include "soundplayer.h"

#include <QByteArray>
#include <QString>

// The alert through Windows' own sound playing (PlaySoundW, winmm): the PCM
// copy of the alert, "sounds/alert.wav" beside the application library, held
// in memory once a timer has started and played from there without waiting.
// It plays on Windows and under Wine alike, where Media Foundation's
// resampler stays silent.
class Win32SoundPlayer final : public SoundPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32SoundPlayer)

public:
    // The alert beside the application library.
    explicit Win32SoundPlayer(QObject *parent = nullptr);
    Win32SoundPlayer(const QString &path, QObject *parent);
    ~Win32SoundPlayer() override;

    void prepareAlertSound() override;
    void playAlertSound() override;

    // "sounds/alert.wav" in the application library's folder.
    [[nodiscard]] static QString defaultPath();

private:
    void fail(Failure failure);

    QString m_path;
    // What PlaySoundW plays; it must stay while the sound does.
    QByteArray m_sound;
};
