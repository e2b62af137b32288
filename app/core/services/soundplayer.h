#pragma once

#include <QObject>

// Plays the alert sound of a finished timer.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Starts the alert from its beginning; one still sounding is replaced.
    virtual void playAlertSound() = 0;
};

class NullSoundPlayer final : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;
    void playAlertSound() override { }
};
