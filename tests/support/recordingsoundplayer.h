#pragma once

#include "soundplayer.h"

#include <QTimer>

#include <functional>
#include <optional>

// Counts the alerts prepared and played. `busy`, when set, runs inside both
// calls: a test makes the player slow by moving a fake clock on there. Each
// alert is reported on the next turn of the event loop, as a real player
// does: failed with `failure` when set, played otherwise. Preparing tells
// `obstacle` (knownFailure), as a real player finds it out then.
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
        setKnownFailure(obstacle);
    }
    void playAlertSound() override
    {
        ++plays;
        if (busy)
            busy();
        QTimer::singleShot(0, this, [this, outcome = failure] {
            if (outcome)
                Q_EMIT alertFailed(*outcome);
            else
                Q_EMIT alertPlayed();
        });
    }

    int prepares = 0;
    int plays = 0;
    std::function<void()> busy;
    std::optional<Failure> failure;
    std::optional<Failure> obstacle;
};
