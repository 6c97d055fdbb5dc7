#include "platform/linux/media_audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "model/character/reminder_sound_access.h"
#include "platform/bundle.h"

namespace
{

// System sounds may ship in any of these forms; clips are always mp3.
constexpr const char *kSystemSoundExtensions[] = { "wav", "ogg", "mp3" };

// Resource paths become qrc URLs, e.g. ":/sounds/a.mp3" gives "qrc:/sounds/a.mp3"; any other path
// is taken as a local file.
QUrl urlOf(const QString &file)
{
    if (file.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + file);
    return QUrl::fromLocalFile(file);
}

} // namespace

MediaAudioPlayer::MediaAudioPlayer(QSet<QString> clipNames, QSet<QString> systemSoundNames)
    : m_clipNames(std::move(clipNames))
    , m_systemSoundNames(std::move(systemSoundNames))
    , m_context(std::make_unique<QObject>())
{
}

MediaAudioPlayer::~MediaAudioPlayer() = default;

QString MediaAudioPlayer::clipFile(const QString &clip) const
{
    // A name outside the table never reaches Bundle::path, so an unknown clip id resolves to
    // nothing.
    if (!m_clipNames.contains(clip))
        return {};
    return Bundle::path(clip, QStringLiteral("mp3"));
}

QString MediaAudioPlayer::systemSoundFile(const QString &name) const
{
    if (!m_systemSoundNames.contains(name))
        return {};
    // The first extension the bundle has wins, so a "wav" shadows an "ogg" or "mp3" of the same
    // name.
    for (const char *extension : kSystemSoundExtensions) {
        const QString file = Bundle::path(name, QString::fromLatin1(extension));
        if (!file.isEmpty())
            return file;
    }
    return {};
}

void MediaAudioPlayer::ensurePlayer()
{
    // Created only on the first play that has a file, so a player that never plays makes no
    // multimedia objects.
    if (m_player)
        return;
    // Both live under m_context, so they go when the player goes.
    m_player = new QMediaPlayer(m_context.get());
    m_output = new QAudioOutput(m_context.get());
    m_player->setAudioOutput(m_output);
    // Both handlers use m_context as their context, so they are disconnected when m_context and
    // the objects under it are destroyed.
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_context.get(),
        [this](QMediaPlayer::Error error, const QString &) {
            if (error != QMediaPlayer::NoError)
                failed();
        });
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_context.get(),
        [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                failed();
            else if (status == QMediaPlayer::EndOfMedia)
                m_playing = false;
        });
}

void MediaAudioPlayer::play(const SoundRequest &request)
{
    stop();
    QString file = clipFile(request.clip);
    m_fallbackFile = systemSoundFile(request.fallback);
    if (file.isEmpty())
        file = std::exchange(m_fallbackFile, QString());
    // Neither name resolved: nothing plays and isPlaying() stays false.
    if (file.isEmpty())
        return;
    ensurePlayer();
    // NaN or infinity gives 0.5; finite values are clamped to [0, 1], e.g. 1.7 becomes 1.0 and
    // -0.2 becomes 0.0.
    const double volume
        = std::isfinite(request.volume) ? std::clamp(request.volume, 0.0, 1.0) : 0.5;
    m_output->setVolume(static_cast<float>(volume));
    start(file);
}

float MediaAudioPlayer::outputVolume() const
{
    return m_output ? m_output->volume() : 0.0f;
}

void MediaAudioPlayer::start(const QString &file)
{
    m_currentFile = file;
    // Set before the source changes, so an error reported for this file finds playback marked as
    // running and can fall back.
    m_playing = true;
    m_player->setSource(urlOf(file));
    m_player->play();
}

void MediaAudioPlayer::failed()
{
    // The clip could not be read as a sound: the stand-in plays once; a stand-in that
    // fails as well ends in silence.
    if (!m_playing)
        return;
    const QString fallback = std::exchange(m_fallbackFile, QString());
    if (fallback.isEmpty() || fallback == m_currentFile) {
        m_playing = false;
        return;
    }
    start(fallback);
}

// Asked of Qt on each call; nothing is cached.
bool MediaAudioPlayer::hasOutput() const
{
    // With no sound server to connect to, the desktop lists no output at all.
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void MediaAudioPlayer::stop()
{
    m_fallbackFile.clear();
    m_playing = false;
    if (m_player) {
        m_player->stop();
        // An empty source releases the previous file; m_playing is already false, so a failure
        // reported now is ignored by failed().
        m_player->setSource(QUrl());
    }
}

std::shared_ptr<AudioPlayer> createReminderAudioPlayer()
{
    // The system sound names arrive as a list and are turned into a set for lookup; voice ids are
    // passed on as given.
    const QStringList systemSounds = ReminderSoundAccess::notificationNames();
    return std::make_shared<MediaAudioPlayer>(ReminderSoundAccess::bundledVoiceIDs(),
        QSet<QString>(systemSounds.begin(), systemSounds.end()));
}
