// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/one_sound.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <utility>

#include "platform/sound_helper.h"

namespace
{

QUrl urlOf(const QString &file)
{
    // Qt resource paths become "qrc" URLs, because the player takes URLs; every other path becomes
    // a local-file URL.
    if (file.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + file);
    return QUrl::fromLocalFile(file);
}

} // namespace

OneSound::OneSound(QStringList files, double volume, std::function<void(int status)> ended)
    : m_files(std::move(files))
    , m_ended(std::move(ended))
    , m_context(std::make_unique<QObject>())
    , m_output(new QAudioOutput(m_context.get()))
{
    m_output->setVolume(static_cast<float>(volume));
}

OneSound::~OneSound() = default;

void OneSound::start()
{
    playNext();
}

QStringList OneSound::tried() const
{
    // Before start() m_current is -1, giving an empty list; after every file has failed it equals
    // the size, giving all the files.
    return m_files.first(std::clamp<qsizetype>(m_current + 1, 0, m_files.size()));
}

const QMediaPlayer *OneSound::player() const
{
    return m_player;
}

void OneSound::playNext()
{
    if (m_player) {
        // The old player is disconnected before its deferred deletion, so its second failure
        // signal never reaches failed().
        QObject::disconnect(m_player, nullptr, m_context.get(), nullptr);
        m_player->setAudioOutput(nullptr);
        m_player->deleteLater();
        m_player = nullptr;
    }
    ++m_current;
    if (m_current >= m_files.size()) {
        end(SoundHelper::Undecodable);
        return;
    }
    const qsizetype file = m_current;
    m_player = new QMediaPlayer(m_context.get());
    m_player->setAudioOutput(m_output);
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_context.get(),
        [this, file](QMediaPlayer::Error error, const QString &) {
            if (error != QMediaPlayer::NoError)
                failed(file);
        });
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_context.get(),
        [this, file](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                failed(file);
            else if (status == QMediaPlayer::EndOfMedia)
                end(SoundHelper::Played);
        });
    m_player->setSource(urlOf(m_files.at(file)));
    m_player->play();
}

void OneSound::failed(qsizetype file)
{
    // A signal that arrives after the end, or for a file that is no longer the one being tried, is
    // ignored.
    if (m_done || file != m_current)
        return;
    playNext();
}

void OneSound::end(int status)
{
    // exchange returns the previous flag, so only the first call stops the player and calls
    // `ended`.
    if (std::exchange(m_done, true))
        return;
    if (m_player)
        m_player->stop();
    m_ended(status);
}
