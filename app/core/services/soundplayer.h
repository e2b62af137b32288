#pragma once

#include <QObject>

#include <optional>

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

    // What is known to keep the next alert from sounding before it is
    // played (no audio output at all, no sound file), as soon as it is known:
    // at start-up for the file, when a timer starts (the player is prepared)
    // and whenever the outputs change after that. Nothing while nothing is
    // known to stand in its way.
    [[nodiscard]] std::optional<Failure> knownFailure() const { return m_knownFailure; }

Q_SIGNALS:
    // The alert last asked for is sounding.
    void alertPlayed();
    // The alert last asked for cannot be heard. Comes after playAlertSound()
    // has returned, never from inside it.
    void alertFailed(SoundPlayer::Failure failure);
    void knownFailureChanged();

protected:
    void setKnownFailure(std::optional<Failure> failure)
    {
        if (failure == m_knownFailure)
            return;
        m_knownFailure = failure;
        Q_EMIT knownFailureChanged();
    }

private:
    std::optional<Failure> m_knownFailure;
};

class NullSoundPlayer final : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;
    void playAlertSound() override { }
};
