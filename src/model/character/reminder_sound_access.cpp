// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/character/reminder_sound_access.h"

#include "model/catalogue_check.h"
#include "model/character/character_reaction.h"
#include "model/document/preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The soundID value meaning "choose per message". It is a function-local static so every
// comparison uses one shared string.
const QString &automaticSound()
{
    static const QString name = u"automatic"_s;
    return name;
}

const QString &fallbackSound()
{
    static const QString name = u"Glass"_s;
    return name;
}

bool isAutomaticOrMissing(const std::optional<QString> &soundID)
{
    return !soundID || *soundID == automaticSound();
}

enum class Mode { voice, systemSound, plain };

// An explicit audioMode wins over the app language. Any stored mode other than "malayalam" or
// "notification" counts as plain, and with no mode set only the Malayalam language selects voice.
Mode modeOf(const Preferences &preferences)
{
    if (preferences.audioMode) {
        if (*preferences.audioMode == u"malayalam")
            return Mode::voice;
        if (*preferences.audioMode == u"notification")
            return Mode::systemSound;
        return Mode::plain;
    }
    return preferences.language == AppLanguage::malayalam ? Mode::voice : Mode::plain;
}

// selected() falls back to "Kelvo", which is a voice rather than a system sound, so with no saved
// name this yields "Glass".
QString preferredSystemSound(const Preferences &preferences)
{
    const QString candidate = ReminderSoundAccess::selected(preferences);
    return ReminderSoundAccess::notificationNames().contains(candidate) ? candidate
                                                                        : fallbackSound();
}

} // namespace

namespace ReminderSoundAccess
{

const QList<VoiceOption> &voices()
{
    static const QList<VoiceOption> list = [] {
        const QList<VoiceOption> built = {
            { u"Kelvo"_s, u"Kelvo — original voice"_s },
            { u"VoiceWater"_s, u"Kelvo — A little water (Malayalam)"_s },
            { u"VoiceStretch"_s, u"Kelvo — Stretch & reset (Malayalam)"_s },
            { u"VoiceEyes"_s, u"Kelvo — Rest your eyes (Malayalam)"_s },
            { u"VoiceLunch"_s, u"Kelvo — Lunch check-in (Malayalam)"_s },
            { u"VoiceDinner"_s, u"Kelvo — Dinner check-in (Malayalam)"_s },
            { u"VoiceMorning"_s, u"Kelvo — A morning hello (Malayalam)"_s },
            { u"VoiceFocus"_s, u"Kelvo — Focus complete (Malayalam)"_s },
            { u"VoiceEvening"_s, u"Kelvo — Enough for today (Malayalam)"_s },
            { u"VoiceSleepy"_s, u"Kelvo — Bit sleepy (Malayalam)"_s },
            { u"VoicePreview"_s, u"Kelvo — Okay Alle (Malayalam)"_s },
        };
        // Collects the ids so duplicates among the eleven options are checked once, when the
        // static is first initialised.
        QStringList ids;
        for (const VoiceOption &option : built)
            ids.append(option.id);
        CatalogueCheck::requireUnique("voices", ids);
        return built;
    }();
    return list;
}

const QStringList &notificationNames()
{
    static const QStringList names = [] {
        const QStringList built = { u"Basso"_s, u"Blow"_s, u"Bottle"_s, u"Frog"_s, u"Funk"_s,
            u"Glass"_s, u"Hero"_s, u"Morse"_s, u"Ping"_s, u"Pop"_s, u"Purr"_s, u"Sosumi"_s,
            u"Submarine"_s, u"Tink"_s };
        CatalogueCheck::requireUnique("system sounds", built);
        return built;
    }();
    return names;
}

// Union of the selectable voice ids and the curated reactions' voice clip ids. The set drops any
// id that appears in both.
const QSet<QString> &bundledVoiceIDs()
{
    static const QSet<QString> ids = [] {
        QSet<QString> set;
        for (const VoiceOption &option : voices())
            set.insert(option.id);
        for (const QString &voiceID : CharacterReaction::updatedVoices())
            set.insert(voiceID);
        return set;
    }();
    return ids;
}

// Uses the same precedence as modeOf, so it is true exactly when modeOf would choose voice.
bool usesMalayalamVoice(const Preferences &preferences)
{
    if (preferences.audioMode)
        return *preferences.audioMode == u"malayalam";
    return preferences.language == AppLanguage::malayalam;
}

QString playbackChoice(const Preferences &preferences, const std::optional<QString> &soundID,
    std::optional<KelvoMessage> message)
{
    // Checked before the mode, so a preview that asks for VoicePreview plays it even in
    // system-sound or plain mode.
    if (message == KelvoMessage::preview && soundID == u"VoicePreview"_s)
        return u"VoicePreview"_s;

    switch (modeOf(preferences)) {
    case Mode::voice:
        if (soundID && bundledVoiceIDs().contains(*soundID))
            return *soundID;
        // For messages without a Malayalam clip, such as breathe or a missing message, voice()
        // gives nothing and VoicePreview is used.
        return voice(message, AppLanguage::malayalam).value_or(u"VoicePreview"_s);
    case Mode::systemSound:
        if (soundID && notificationNames().contains(*soundID))
            return *soundID;
        // A voice id such as "VoiceWater" is not a system name, so it is replaced by the user's
        // selected sound, or by "Glass" if that is not a system sound either.
        return preferredSystemSound(preferences);
    case Mode::plain:
        break;
    }
    // Plain mode keeps the requested sound unchanged and falls back to the selected one only when
    // none was given.
    return soundID ? *soundID : selected(preferences);
}

std::optional<QString> voice(std::optional<KelvoMessage> message, AppLanguage language)
{
    // Only Malayalam has clips; every other language, and a missing message, gives nothing.
    if (language != AppLanguage::malayalam || !message)
        return std::nullopt;
    // Lists every key without a default, so a compiler's switch warning points out any new key.
    // The last six keys have no clip.
    switch (*message) {
    case KelvoMessage::lunch:
        return u"VoiceLunch"_s;
    case KelvoMessage::dinner:
        return u"VoiceDinner"_s;
    case KelvoMessage::evening:
        return u"VoiceEvening"_s;
    case KelvoMessage::morning:
        return u"VoiceMorning"_s;
    case KelvoMessage::water:
        return u"VoiceWater"_s;
    case KelvoMessage::stretch:
        return u"VoiceStretch"_s;
    case KelvoMessage::eyes:
        return u"VoiceEyes"_s;
    case KelvoMessage::bitSleepy:
        return u"VoiceSleepy"_s;
    case KelvoMessage::focus:
        return u"VoiceFocus"_s;
    case KelvoMessage::preview:
    case KelvoMessage::breathe:
    case KelvoMessage::custom:
    case KelvoMessage::gotIt:
    case KelvoMessage::later:
    case KelvoMessage::greeting:
        break;
    }
    return std::nullopt;
}

// Three outcomes: automatic or missing gives the per-message clip (water in Malayalam gives
// "VoiceWater"); a bundled voice id is returned as given; anything else, such as "Glass", gives
// nothing.
std::optional<QString> resource(const std::optional<QString> &soundID,
    std::optional<KelvoMessage> message, AppLanguage language)
{
    if (isAutomaticOrMissing(soundID))
        return voice(message, language);
    if (bundledVoiceIDs().contains(*soundID))
        return soundID;
    return std::nullopt;
}

QString notification(const std::optional<QString> &soundID, const Preferences &preferences)
{
    // Automatic defers to the saved preference. The result is then forced into the system list, so
    // "VoiceWater" or "Kelvo" becomes "Glass".
    const QString candidate = isAutomaticOrMissing(soundID) ? selected(preferences) : *soundID;
    return notificationNames().contains(candidate) ? candidate : fallbackSound();
}

// vixSoundName takes precedence over soundName; with neither set, the default is the "Kelvo"
// voice.
QString selected(const Preferences &preferences)
{
    if (preferences.vixSoundName)
        return *preferences.vixSoundName;
    if (preferences.soundName)
        return *preferences.soundName;
    return u"Kelvo"_s;
}

// Choosing a mode also turns sound on. For "notification", it makes sure vixSoundName names a
// system sound, so selected() then returns one. Other modes leave vixSoundName unchanged.
void pickAudioMode(Preferences &preferences, const QString &mode)
{
    preferences.audioMode = mode;
    preferences.sound = true;
    if (mode == u"notification"_s
        && !(preferences.vixSoundName && notificationNames().contains(*preferences.vixSoundName)))
        preferences.vixSoundName = u"Glass"_s;
}

} // namespace ReminderSoundAccess
