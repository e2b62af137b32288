#pragma once

#include "soundplayer.h"

// Counts the alerts played.
class RecordingSoundPlayer final : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;
    void playAlertSound() override { ++plays; }

    int plays = 0;
};
