#pragma once

#include "soundplayer.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QAudioOutput;
class QMediaDevices;
class QMediaPlayer;

// Plays the alert of a finished timer, sounds/alert.mp3 beside the
// application library, through Qt Multimedia. It lives in a library of its
// own (sound.so), which the application loads when the first timer starts.
// One media player sounds at a time: each alert has a player of its own and
// ends the one before, so a new alert replaces one still sounding. The
// player for the next alert is made when a timer starts, on the next turn of
// the event loop (making one costs from ~10 ms up to half a second with a
// cold GStreamer cache), so that completing only starts it; nothing of the audio back end is made
// before the first start, so start-up does not pay for it. A failure to play is logged once for
// each reason and reported through errorOccurred and alertFailed; it never blocks the caller. An
// alert counts as heard (alertPlayed) once its position moves or it reaches its end; one that has
// done neither within startTimeout, with no error either, is a player that hangs and is reported as
// failed.
class SoundService final : public SoundPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundService)

public:
    static constexpr std::chrono::milliseconds startTimeout { 5000 };

    // Plays the alert shipped beside the application library.
    explicit SoundService(QObject *parent = nullptr);
    // Plays the sound file at `alertPath`.
    explicit SoundService(const QString &alertPath, QObject *parent = nullptr);
    // Whether the maker has logged where the alert is (AlertSound::announce).
    enum Announcement { NotAnnounced, Announced };
    SoundService(const QString &alertPath, QObject *parent, Announcement announcement);
    ~SoundService() override;

    // Where the alert is looked for when no path is given: "sounds/alert.mp3"
    // in the folder of the application library.
    [[nodiscard]] static QString defaultAlertPath();

    [[nodiscard]] QString alertPath() const { return m_alertPath; }
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] std::chrono::milliseconds position() const;
    // Whether a player for the next alert is made and loaded.
    [[nodiscard]] bool isPrepared() const { return m_ready.player != nullptr; }

    void prepareAlertSound() override;
    void playAlertSound() override;

    // What keeps any alert from sounding, without a player: the sound file
    // is not there, or the system has no audio output at all.
    [[nodiscard]] std::optional<Failure> obstacle() const;

Q_SIGNALS:
    void playingChanged(bool playing);
    void errorOccurred(const QString &message);
    // A player for the next alert is ready.
    void prepared();

private:
    struct Player
    {
        QMediaPlayer *player = nullptr;
        QAudioOutput *output = nullptr;
        // What the back end said while loading, before anyone listened.
        QString error;
        // Its position has moved, or it reached its end.
        bool heard = false;
    };

    // Looks again at the file and the outputs (knownFailure), and follows
    // the outputs as they come and go from then on.
    void checkObstacle();
    void makeReady();
    void release(Player &player);
    void report(const QString &message);
    void markHeard(QMediaPlayer *player);

    QString m_alertPath;
    // Made ahead for the next alert.
    Player m_ready;
    // The alert that sounds, or sounded last.
    Player m_sounding;
    bool m_preparing = false;
    // The system's audio devices, followed from the first preparation on.
    QMediaDevices *m_devices = nullptr;
    // The reasons already logged; an empty one stands for the back end.
    QStringList m_logged;
};
