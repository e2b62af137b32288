#include "soundservice.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSound, "rudozu.sound", QtInfoMsg)

namespace {

// An address inside this library, for asking the loader where it came from.
const char libraryMarker = 0;

QString libraryFolder()
{
#if defined(Q_OS_UNIX)
    Dl_info info {};
    if (dladdr(&libraryMarker, &info) != 0 && info.dli_fname != nullptr)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    return {};
}

} // namespace

SoundService::SoundService(QObject *parent)
    : SoundService(defaultAlertPath(), parent)
{ }

SoundService::SoundService(const QString &alertPath, QObject *parent)
    : SoundPlayer(parent)
    , m_alertPath(alertPath)
{
    // Said at start, so that a broken installation shows before the first alert.
    if (QFileInfo::exists(m_alertPath))
        qCDebug(lcSound).noquote() << "alert sound:" << m_alertPath;
    else
        qCWarning(lcSound).noquote() << "the alert sound is missing:" << m_alertPath;
}

SoundService::~SoundService()
{
    releasePlayer();
}

QString SoundService::defaultAlertPath()
{
    static const QString path = []() -> QString {
        const QString folder = libraryFolder();
        if (folder.isEmpty()) {
            qCWarning(lcSound) << "cannot tell where the application library lies; the alert"
                                  " is looked for in the working folder";
            return u"sounds/alert.mp3"_s;
        }
        return folder + u"/sounds/alert.mp3"_s;
    }();
    return path;
}

bool SoundService::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

std::chrono::milliseconds SoundService::position() const
{
    return std::chrono::milliseconds(m_player ? m_player->position() : 0);
}

void SoundService::playAlertSound()
{
    // Each alert gets a fresh player, and the one still sounding goes. Seeking
    // one player back to the start instead (or replaying it once it reached
    // the end) now and then leaves the GStreamer back end stuck "playing",
    // never reaching the end.
    releasePlayer();
    createPlayer();
    m_player->play();
}

void SoundService::releasePlayer()
{
    if (!m_player)
        return;
    m_player->disconnect(this);
    delete m_player;
    delete m_output;
    m_player = nullptr;
    m_output = nullptr;
}

void SoundService::createPlayer()
{
    m_output = new QAudioOutput(this);
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
        [this](QMediaPlayer::PlaybackState state) {
            Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
        });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error, const QString &message) {
            qCWarning(lcSound).noquote() << "cannot play" << m_alertPath << "-" << message;
            // Left as it is, the player would still claim to be playing.
            m_player->stop();
            Q_EMIT errorOccurred(message);
        });
    if (!QFileInfo::exists(m_alertPath))
        qCWarning(lcSound).noquote() << "the alert sound is missing:" << m_alertPath;
    m_player->setSource(QUrl::fromLocalFile(m_alertPath));
}
