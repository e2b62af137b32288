#pragma once

#include <QObject>

// Plays the alert sound of a finished timer.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Gets the next alert ready while nothing waits for it (a timer has
    // just started), so that playing it later costs next to nothing. Returns
    // at once; the work may follow on the event loop.
    virtual void prepareAlertSound() { }
    // Starts the alert from its beginning; one still sounding is replaced.
    // Never waits for the sound: a failure to play is the player's to
    // report, and changes nothing for the caller.
    virtual void playAlertSound() = 0;
};

class NullSoundPlayer final : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;
    void playAlertSound() override { }
};
