// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "model/app_language.h"
#include "model/character/kelvo_message.h"
#include "model/document/preferences.h"

class AudioPlayer;

// The one sound that is playing: delivery starts it, a dismissal stops it, and the
// Settings page's sound test goes through the same steps.
class ReminderAudio
{
public:
    // Without a player every call is silent.
    explicit ReminderAudio(std::shared_ptr<AudioPlayer> player);

    // Chooses the voice clip or system sound for a visit and plays it at the user's
    // volume, ending the sound before. No sound id: the preferred sound (the Settings
    // page's preview), which is not the same as "automatic".
    void play(const Preferences &preferences, std::optional<KelvoMessage> kind,
        AppLanguage language, const std::optional<QString> &soundID);
    void stop();

    // The notification sounds the Settings page offers.
    static QStringList names();

private:
    std::shared_ptr<AudioPlayer> m_player;
};
