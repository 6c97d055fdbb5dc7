// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/app_language.h"
#include "model/character/kelvo_message.h"

struct Preferences;

// One recorded voice of the companion.
struct VoiceOption {
    QString id;
    QString title;
};

// Which voice clip or system sound a visit plays. Sounds are names only: the audio layer
// maps a name to a file, and only the names of these tables are ever looked up.
namespace ReminderSoundAccess
{

// The companion's own voices; "Kelvo" is the default voice.
const QList<VoiceOption> &voices();
// The 14 system sound names; "Glass" is the fallback.
const QStringList &notificationNames();
// Every voice clip id: the voices above and every reaction's voice (39 names).
const QSet<QString> &bundledVoiceIDs();

// The Malayalam voice is heard: by the audio mode when set, else by the language.
bool usesMalayalamVoice(const Preferences &preferences);

// The name of the sound to play for a visit with this sound id and message key.
QString playbackChoice(const Preferences &preferences, const std::optional<QString> &soundID,
    std::optional<KelvoMessage> message);

// The Malayalam voice of a message key; only in Malayalam, and only for the keys with one.
std::optional<QString> voice(std::optional<KelvoMessage> message, AppLanguage language);

// The voice clip to play: the message's voice for a missing or "automatic" sound id,
// else the sound id when it names a voice clip; nothing otherwise.
std::optional<QString> resource(const std::optional<QString> &soundID,
    std::optional<KelvoMessage> message, AppLanguage language);

// The system sound to play: the sound id, or the preferred sound for a missing or
// "automatic" one, when it is a system sound name; else "Glass".
QString notification(const std::optional<QString> &soundID, const Preferences &preferences);

// The Settings page's "Reminder audio" choice ("malayalam" or "notification"): the mode,
// reminder audio on, and for the notification mode a notification sound that is one of
// the system sounds ("Glass" otherwise).
void pickAudioMode(Preferences &preferences, const QString &mode);
// The preferred sound: the chosen notification sound, else the stored sound, else "Kelvo".
QString selected(const Preferences &preferences);

} // namespace ReminderSoundAccess
