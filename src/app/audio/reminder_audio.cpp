// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/reminder_audio.h"

#include "model/character/reminder_sound_access.h"
#include "platform/audio_player.h"

ReminderAudio::ReminderAudio(std::shared_ptr<AudioPlayer> player)
    : m_player(std::move(player))
{
}

void ReminderAudio::play(const Preferences &preferences, std::optional<KelvoMessage> kind,
    AppLanguage language, const std::optional<QString> &soundID)
{
    if (!m_player)
        return;
    // Stopping the earlier sound first means a new delivery or a sound test never plays over one
    // still going.
    m_player->stop();
    const QString choice = ReminderSoundAccess::playbackChoice(preferences, soundID, kind);
    const auto clip = ReminderSoundAccess::resource(choice, kind, language);
    const QString standIn = ReminderSoundAccess::notification(choice, preferences);
    // When the lookup finds no clip for the choice, an empty path is passed, alongside the
    // notification sound named by the same choice and the volume from preferences.
    m_player->play({ clip.value_or(QString()), standIn, preferences.volume() });
}

void ReminderAudio::stop()
{
    if (m_player)
        m_player->stop();
}

QStringList ReminderAudio::names()
{
    return ReminderSoundAccess::notificationNames();
}
