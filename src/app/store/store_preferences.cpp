// SPDX-License-Identifier: GPL-3.0-or-later
// The store's side of the Settings page: the setters of `UserSettings` write through
// `editPreferences`.
#include "app/audio/reminder_audio.h"
#include "app/store/store.h"
#include "model/character/reminder_sound_access.h"
#include "platform/audio_player.h"

void Store::editPreferences(const std::function<void(Preferences &)> &edit)
{
    edit(m_data.preferences);
    commit();
}

Result<void> Store::previewAudio()
{
    m_audio->play(m_data.preferences, KelvoMessage::water, language(), std::nullopt);
    if (m_player && !m_player->hasOutput())
        return Failure::service(QStringLiteral("No sound device answered, so nothing plays."));
    return {};
}
