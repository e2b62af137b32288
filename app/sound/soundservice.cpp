#include "soundservice.h"

#include "lazysoundplayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSound, "rudozu.sound", QtInfoMsg)

namespace {

const QString missingFile = AlertSound::missingFileReason();
const QString noOutput = u"there is no audio output"_s;
const QString hangs = u"the player did not start"_s;

SoundPlayer::Failure failureOf(const QString &reason)
{
    if (reason == missingFile)
        return SoundPlayer::Failure::MissingFile;
    if (reason == noOutput)
        return SoundPlayer::Failure::NoOutput;
    return SoundPlayer::Failure::PlayerFailed;
}

} // namespace

// The player that LazySoundPlayer loads this library for; it has said where
// the alert is already.
extern "C" Q_DECL_EXPORT SoundPlayer *rudozu_make_sound_player(QObject *parent)
{
    return new SoundService(SoundService::defaultAlertPath(), parent, SoundService::Announced);
}

SoundService::SoundService(QObject *parent)
    : SoundService(defaultAlertPath(), parent)
{ }

SoundService::SoundService(const QString &alertPath, QObject *parent)
    : SoundService(alertPath, parent, NotAnnounced)
{ }

SoundService::SoundService(const QString &alertPath, QObject *parent, Announcement announcement)
    : SoundPlayer(parent)
    , m_alertPath(alertPath)
{
    // Said when made, so that a broken installation shows before the first
    // alert; a missing file is not told again when it fails to play.
    const bool there = announcement == Announced ? QFileInfo::exists(m_alertPath)
                                                 : AlertSound::announce(m_alertPath);
    if (!there)
        m_logged.append(missingFile);
}

SoundService::~SoundService()
{
    release(m_ready);
    release(m_sounding);
}

QString SoundService::defaultAlertPath()
{
    return AlertSound::defaultPath();
}

bool SoundService::isPlaying() const
{
    return m_sounding.player && m_sounding.player->playbackState() == QMediaPlayer::PlayingState;
}

std::chrono::milliseconds SoundService::position() const
{
    return std::chrono::milliseconds(m_sounding.player ? m_sounding.player->position() : 0);
}

void SoundService::prepareAlertSound()
{
    if (m_preparing)
        return;
    m_preparing = true;
    // Not now: the caller is starting a timer and its screen is to be drawn.
    QTimer::singleShot(0, this, [this] {
        m_preparing = false;
        checkObstacle();
        if (!m_ready.player)
            makeReady();
    });
}

std::optional<SoundPlayer::Failure> SoundService::obstacle() const
{
    if (!QFileInfo::exists(m_alertPath))
        return Failure::MissingFile;
    // No sound server and no sound card: the back end would "play" into
    // nothing and end without a word.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return Failure::NoOutput;
    return std::nullopt;
}

void SoundService::checkObstacle()
{
    if (!m_devices) {
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::audioOutputsChanged, this, [this] {
            setKnownFailure(obstacle());
            // The player made for the outputs before may not reach the new
            // default one, or holds "no output".
            if (m_ready.player) {
                release(m_ready);
                makeReady();
            }
        });
    }
    setKnownFailure(obstacle());
}

void SoundService::playAlertSound()
{
    // Each alert gets a fresh player, and the one still sounding goes. Seeking
    // one player back to the start instead (or replaying it once it reached
    // the end) now and then leaves the GStreamer back end stuck "playing",
    // never reaching the end.
    if (!m_ready.player) {
        qCDebug(lcSound) << "no alert was prepared; making one now";
        makeReady();
    }
    release(m_sounding);
    m_sounding = std::exchange(m_ready, Player {});
    if (!m_sounding.error.isEmpty()) {
        // Told after the caller has moved on.
        QTimer::singleShot(0, this, [this, message = m_sounding.error] { report(message); });
        return;
    }
    m_sounding.player->play();
    // A back end that neither plays nor fails leaves the alert silent: told
    // as a failure, and taken back if it plays after all.
    QTimer::singleShot(startTimeout, m_sounding.player, [this, player = m_sounding.player] {
        if (player == m_sounding.player && !m_sounding.heard && m_sounding.error.isEmpty()) {
            m_sounding.error = hangs;
            report(hangs);
        }
    });
}

void SoundService::markHeard(QMediaPlayer *player)
{
    if (player != m_sounding.player || m_sounding.heard)
        return;
    m_sounding.heard = true;
    Q_EMIT alertPlayed();
}

void SoundService::report(const QString &message)
{
    // Each of our own reasons is told once. The back end words one failure
    // differently from alert to alert (a corrupt file is a "stream error"
    // one time, a tag that cannot be read the next), so only its first
    // failure is told.
    const QString reason = message == missingFile || message == noOutput ? message : QString();
    if (!m_logged.contains(reason)) {
        m_logged.append(reason);
        qCWarning(lcSound).noquote() << "no alert sound:" << m_alertPath << "-" << message;
    }
    Q_EMIT errorOccurred(message);
    Q_EMIT alertFailed(failureOf(message));
}

void SoundService::release(Player &player)
{
    if (!player.player)
        return;
    player.player->disconnect(this);
    delete player.player;
    delete player.output;
    player = Player {};
}

void SoundService::makeReady()
{
    auto *output = new QAudioOutput(this);
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(output);
    m_ready = Player { player, output, {} };
    connect(player, &QMediaPlayer::playbackStateChanged, this,
        [this, player](QMediaPlayer::PlaybackState state) {
            if (player == m_sounding.player)
                Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
        });
    connect(player, &QMediaPlayer::positionChanged, this, [this, player](qint64 position) {
        if (position > 0)
            markHeard(player);
    });
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
        [this, player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                markHeard(player);
        });
    connect(player, &QMediaPlayer::errorOccurred, this,
        [this, player](QMediaPlayer::Error, const QString &message) {
            // Left as it is, the player would still claim to be playing.
            // A player's first error is its reason: a missing plugin, for
            // one, is followed by a stream error.
            player->stop();
            const QString reason = message.isEmpty() ? u"the media back end failed"_s : message;
            if (player == m_ready.player && m_ready.error.isEmpty()) {
                m_ready.error = reason;
            } else if (player == m_sounding.player && m_sounding.error.isEmpty()) {
                m_sounding.error = reason;
                report(reason);
            }
        });
    const std::optional<Failure> blocked = obstacle();
    if (blocked == Failure::MissingFile)
        m_ready.error = missingFile;
    else if (blocked == Failure::NoOutput)
        m_ready.error = noOutput;
    else
        player->setSource(QUrl::fromLocalFile(m_alertPath));
    Q_EMIT prepared();
}
