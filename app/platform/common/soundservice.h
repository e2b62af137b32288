#pragma once

#include "soundplayer.h"

#include <QString>

#include <chrono>

class QAudioOutput;
class QMediaPlayer;

// Plays the alert of a finished timer, sounds/alert.mp3 beside the
// application library. One media player sounds at a time: each alert makes
// its own and ends the one before, so a new alert replaces one still
// sounding. Nothing of the audio back end is made before the first alert, so
// start-up does not pay for it.
class SoundService final : public SoundPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundService)

public:
    // Plays the alert shipped beside the application library.
    explicit SoundService(QObject *parent = nullptr);
    // Plays the sound file at `alertPath`.
    explicit SoundService(const QString &alertPath, QObject *parent = nullptr);
    ~SoundService() override;

    // Where the alert is looked for when no path is given: the folder of the
    // library holding this code, then "sounds/alert.mp3".
    [[nodiscard]] static QString defaultAlertPath();

    [[nodiscard]] QString alertPath() const { return m_alertPath; }
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] std::chrono::milliseconds position() const;

    void playAlertSound() override;

Q_SIGNALS:
    void playingChanged(bool playing);
    void errorOccurred(const QString &message);

private:
    void createPlayer();
    void releasePlayer();

    QString m_alertPath;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
};
