#include "lazysoundplayer.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAlertSound, "rudozu.sound", QtInfoMsg)

namespace {

// An address inside this library, for asking the loader where it came from.
const char libraryMarker = 0;

// The application library's folder, with a slash at its end; empty (the
// working folder) when the loader cannot tell.
const QString &dataFolder()
{
    static const QString folder = []() -> QString {
#if defined(Q_OS_UNIX)
        Dl_info info {};
        if (dladdr(&libraryMarker, &info) != 0 && info.dli_fname != nullptr)
            return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/';
#endif
        qCWarning(lcAlertSound) << "cannot tell where the application library lies; the"
                                   " alert is looked for in the working folder";
        return {};
    }();
    return folder;
}

} // namespace

QString AlertSound::defaultPath()
{
    return dataFolder() + u"sounds/alert.mp3"_s;
}

QString AlertSound::missingFileReason()
{
    return u"the file is missing"_s;
}

bool AlertSound::announce(const QString &path)
{
    if (QFileInfo::exists(path)) {
        qCDebug(lcAlertSound).noquote() << "alert sound:" << path;
        return true;
    }
    qCWarning(lcAlertSound).noquote() << "no alert sound:" << path << "-" << missingFileReason();
    return false;
}

LazySoundPlayer::LazySoundPlayer(QObject *parent)
    : LazySoundPlayer(dataFolder() + u"sound.so"_s, parent)
{ }

LazySoundPlayer::LazySoundPlayer(const QString &libraryPath, QObject *parent)
    : SoundPlayer(parent)
    , m_library(libraryPath)
{
    // Known at start-up: the screen tells it before the first alert.
    if (!AlertSound::announce(AlertSound::defaultPath()))
        setKnownFailure(Failure::MissingFile);
}

// The back end's player goes with this object, as its child; the library
// stays loaded to the end of the process.
LazySoundPlayer::~LazySoundPlayer() = default;

void LazySoundPlayer::prepareAlertSound()
{
    if (m_backEnd) {
        m_backEnd->prepareAlertSound();
        return;
    }
    if (m_failed || m_loading)
        return;
    // Not now: the caller is starting a timer, and the title and the screen
    // are to show it; loading the libraries takes a few milliseconds.
    m_loading = true;
    QTimer::singleShot(0, this, [this] {
        m_loading = false;
        if (SoundPlayer *player = load())
            player->prepareAlertSound();
    });
}

void LazySoundPlayer::playAlertSound()
{
    // Loaded now if no timer start has loaded it yet.
    if (SoundPlayer *player = load()) {
        player->playAlertSound();
        return;
    }
    // Told after the caller has moved on, as the back end tells its own.
    QTimer::singleShot(0, this, [this] { Q_EMIT alertFailed(Failure::PlayerFailed); });
}

SoundPlayer *LazySoundPlayer::load()
{
    if (m_backEnd || m_failed)
        return m_backEnd;
    const auto make = reinterpret_cast<RudozuMakeSoundPlayer>(
        m_library.load() ? m_library.resolve(kRudozuMakeSoundPlayer) : nullptr);
    m_backEnd = make ? make(this) : nullptr;
    if (m_backEnd) {
        connect(m_backEnd, &SoundPlayer::alertPlayed, this, &SoundPlayer::alertPlayed);
        connect(m_backEnd, &SoundPlayer::alertFailed, this, &SoundPlayer::alertFailed);
        // From now on the back end knows (the outputs too).
        connect(m_backEnd, &SoundPlayer::knownFailureChanged, this,
            [this] { setKnownFailure(m_backEnd->knownFailure()); });
        setKnownFailure(m_backEnd->knownFailure());
    }
    if (!m_backEnd) {
        m_failed = true;
        // No alert can sound in this run: told now, not at the first alert.
        setKnownFailure(Failure::PlayerFailed);
        qCWarning(lcAlertSound).noquote()
            << "no alert sound: the sound back end did not load -"
            << (m_library.isLoaded() ? u"it has no player"_s : m_library.errorString());
    }
    return m_backEnd;
}
