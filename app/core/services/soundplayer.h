#pragma once

#include <QObject>

// Plays the alert sound of a finished timer.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    // Why an alert could not be heard.
    enum class Failure {
        // No sound server and no sound card.
        NoOutput,
        // The sound file is not there.
        MissingFile,
        // The back end did not load, could not play the file, or never
        // started it.
        PlayerFailed,
    };
    Q_ENUM(Failure)

    using QObject::QObject;
    // Gets the next alert ready while nothing waits for it (a timer has
    // just started), so that playing it later costs next to nothing. Returns
    // at once; the work may follow on the event loop.
    virtual void prepareAlertSound() { }
    // Starts the alert from its beginning; one still sounding is replaced.
    // Never waits for the sound: a failure to play is the player's to
    // report, and changes nothing for the caller.
    virtual void playAlertSound() = 0;

Q_SIGNALS:
    // The alert last asked for is sounding.
    void alertPlayed();
    // The alert last asked for cannot be heard. Comes after playAlertSound()
    // has returned, never from inside it.
    void alertFailed(SoundPlayer::Failure failure);
};

class NullSoundPlayer final : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;
    void playAlertSound() override { }
};
