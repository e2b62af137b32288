/*
 * Plays the alert from a WAV file held in memory and reports the outcome by signal.
 * prepareAlertSound() checks for an output device and reads the file once; playAlertSound()
 * repeats that check before playing, so a failure known by then is reported without trying. Both
 * outcomes are emitted from the event loop, after the call has returned.
 */
#include "win32soundplayer.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

#include <windows.h>

#include <mmsystem.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWin32Sound, "rudozu.sound", QtInfoMsg)

namespace {

// An address inside this library, for asking the loader where it came from.
const char libraryMarker = 0;

QString libraryFolder()
{
    HMODULE module = nullptr;
    // The handle is borrowed: with the reference count unchanged there is nothing to free
    // afterwards.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&libraryMarker), &module))
        return {};
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A length equal to the buffer size means that the path was cut off, so it counts as unknown.
    if (length == 0 || length == MAX_PATH)
        return {};
    const QString file = QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)));
    // The slash stays, so "C:/a/b.dll" gives "C:/a/" and a file name can be appended directly.
    return file.left(file.lastIndexOf(u'/') + 1);
}

} // namespace

Win32SoundPlayer::Win32SoundPlayer(QObject *parent)
    : Win32SoundPlayer(defaultPath(), parent)
{ }

Win32SoundPlayer::Win32SoundPlayer(const QString &path, QObject *parent)
    : SoundPlayer(parent)
    , m_path(path)
{
    if (!QFile::exists(m_path)) {
        qCWarning(lcWin32Sound).noquote() << "no alert sound:" << m_path << "- the file is missing";
        setKnownFailure(Failure::MissingFile);
    }
}

Win32SoundPlayer::~Win32SoundPlayer()
{
    // Nothing may play from the buffer once it is gone.
    if (!m_sound.isEmpty())
        PlaySoundW(nullptr, nullptr, 0);
}

QString Win32SoundPlayer::defaultPath()
{
    return libraryFolder() + u"sounds/alert.wav"_s;
}

void Win32SoundPlayer::prepareAlertSound()
{
    // Whether any output is there is asked each time: a headset comes and goes.
    if (waveOutGetNumDevs() == 0) {
        setKnownFailure(Failure::NoOutput);
    } else if (knownFailure() == Failure::NoOutput) {
        setKnownFailure(std::nullopt);
    }
    if (!m_sound.isEmpty())
        return;
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        m_sound = file.readAll();
    // A missing output goes before a missing file. With neither there, NoOutput stands; once a
    // device appears it is cleared above, the read fails again and MissingFile is set.
    if (m_sound.isEmpty() && knownFailure() != Failure::NoOutput)
        setKnownFailure(Failure::MissingFile);
}

void Win32SoundPlayer::playAlertSound()
{
    prepareAlertSound();
    if (const std::optional<Failure> failure = knownFailure()) {
        fail(*failure);
        return;
    }
    // With SND_ASYNC the call returns while the sound still plays from m_sound, so the buffer must
    // not change; prepareAlertSound() leaves it alone once filled.
    const BOOL started = PlaySoundW(reinterpret_cast<LPCWSTR>(m_sound.constData()), nullptr,
        SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    QTimer::singleShot(0, this, [this, started] {
        if (started)
            Q_EMIT alertPlayed();
        else
            Q_EMIT alertFailed(Failure::PlayerFailed);
    });
}

void Win32SoundPlayer::fail(Failure failure)
{
    QTimer::singleShot(0, this, [this, failure] { Q_EMIT alertFailed(failure); });
}
