/*
 * Plays a reminder's sound through a shared AudioPlayer at the volume the preferences ask for;
 * each play first stops what was playing, and without a player both play and stop do nothing.
 */
#include "app/reminder_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_player.h"

ReminderAudio::ReminderAudio(std::shared_ptr<AudioPlayer> player)
    : m_player(std::move(player))
{
}

// An unset volume means half. NaN also means half, since std::clamp would pass NaN through
// unchanged. Other values are clamped, so 1.4 plays at 1.0 and -0.2 at 0.0.
double ReminderAudio::volume(const Preferences &preferences)
{
    const double value = preferences.soundVolume.value_or(0.5);
    if (std::isnan(value))
        return 0.5;
    return std::clamp(value, 0.0, 1.0);
}

void ReminderAudio::play(const Preferences &preferences, std::optional<KelvoMessage> kind,
    AppLanguage language, const QString &soundID)
{
    if (!m_player)
        return;
    // Stopped first so the previous clip ends before the new one starts.
    m_player->stop();
    // The choice of clip and stand-in comes with the sound catalogue.
    Q_UNUSED(kind);
    Q_UNUSED(language);
    m_player->play({ {}, soundID, volume(preferences) });
}

void ReminderAudio::stop()
{
    if (m_player)
        m_player->stop();
}

QStringList ReminderAudio::names()
{
    return {};
}

std::shared_ptr<AudioPlayer> createReminderAudioPlayer()
{
    return std::make_shared<MediaAudioPlayer>(QSet<QString> {}, QSet<QString> {});
}
