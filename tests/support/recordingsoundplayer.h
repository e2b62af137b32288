#pragma once

#include "soundplayer.h"

#include <functional>

// Counts the alerts prepared and played. `busy`, when set, runs inside both
// calls: a test makes the player slow by moving a fake clock on there.
class RecordingSoundPlayer final : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;
    void prepareAlertSound() override
    {
        ++prepares;
        if (busy)
            busy();
    }
    void playAlertSound() override
    {
        ++plays;
        if (busy)
            busy();
    }

    int prepares = 0;
    int plays = 0;
    std::function<void()> busy;
};
