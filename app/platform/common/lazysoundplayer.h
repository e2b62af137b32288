#pragma once

#include "soundplayer.h"

#include <QLibrary>
#include <QString>

// Where the alert sound of a finished timer lies, and the player the
// application runs with.
namespace AlertSound {

// "sounds/alert.mp3" in the folder of the application library.
[[nodiscard]] QString defaultPath();

// The reason logged when the file is not there.
[[nodiscard]] QString missingFileReason();

// Logs where the alert is (debug), or warns that it is missing, so that a
// broken installation shows when the program starts rather than at the
// first alert. Returns whether the file is there.
bool announce(const QString &path);

} // namespace AlertSound

// The sound back end's entry point: makes its player, whose alert the caller
// has announced already.
using RudozuMakeSoundPlayer = SoundPlayer *(*)(QObject *parent);
inline constexpr char kRudozuMakeSoundPlayer[] = "rudozu_make_sound_player";

// The player of the run. The media back end (Qt Multimedia, and under it the
// audio server's and the codecs' libraries) lies in sound.so beside the
// application library and is loaded when the first timer starts, not with
// the program, whose start then maps none of it; a timer's start asks for it
// on the next turn of the event loop, so that the start itself does not wait
// for the loading (an alert does, if it comes first). A back end that does not
// load is logged once and leaves the timers silent, each alert reported as
// failed; it changes nothing else. The back end's reports are passed on.
class LazySoundPlayer final : public SoundPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LazySoundPlayer)

public:
    // The back end beside the application library.
    explicit LazySoundPlayer(QObject *parent = nullptr);
    // The back end at `libraryPath`.
    LazySoundPlayer(const QString &libraryPath, QObject *parent);
    ~LazySoundPlayer() override;

    void prepareAlertSound() override;
    void playAlertSound() override;

    // The back end's player once loaded; null before, or when it failed.
    [[nodiscard]] SoundPlayer *backEnd() const { return m_backEnd; }

private:
    SoundPlayer *load();

    QLibrary m_library;
    SoundPlayer *m_backEnd = nullptr;
    bool m_failed = false;
    // A load is due on the event loop.
    bool m_loading = false;
};
