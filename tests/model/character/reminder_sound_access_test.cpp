// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/character/character_reaction.h"
#include "model/character/reminder_sound_access.h"
#include "model/document/preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Builds a default Preferences and sets only the four fields these tests vary; the two trailing
// arguments default to nullopt, so most cases pass just an audio mode and a language.
Preferences prefs(std::optional<QString> audioMode, std::optional<AppLanguage> language,
    std::optional<QString> vixSoundName = std::nullopt,
    std::optional<QString> soundName = std::nullopt)
{
    Preferences p;
    p.audioMode = std::move(audioMode);
    p.language = language;
    p.vixSoundName = std::move(vixSoundName);
    p.soundName = std::move(soundName);
    return p;
}

} // namespace

TEST(ReminderSoundAccess, Tables)
{
    // The voice list starts with the default voice "Kelvo", the id that selected() falls back to
    // when no sound name is stored.
    EXPECT_EQ(ReminderSoundAccess::voices().size(), 11);
    EXPECT_EQ(ReminderSoundAccess::voices().first().id, u"Kelvo"_s);
    EXPECT_EQ(ReminderSoundAccess::voices().first().title, u"Kelvo — original voice"_s);
    EXPECT_EQ(ReminderSoundAccess::notificationNames().size(), 14);
    EXPECT_EQ(ReminderSoundAccess::notificationNames().first(), u"Basso"_s);
    EXPECT_EQ(ReminderSoundAccess::notificationNames().last(), u"Tink"_s);
    // 11 voices + 35 reaction voices, seven of them shared.
    const QSet<QString> &bundled = ReminderSoundAccess::bundledVoiceIDs();
    // Together with the loops below, this pins the set to the union of both voice lists, with no
    // system notification name in it; dereferencing voiceID() requires every curated reaction to
    // carry a voice.
    EXPECT_EQ(bundled.size(), 39);
    for (const VoiceOption &option : ReminderSoundAccess::voices())
        EXPECT_TRUE(bundled.contains(option.id));
    for (const CharacterReaction &reaction : CharacterReaction::curatedReactions())
        EXPECT_TRUE(bundled.contains(*reaction.voiceID())) << reaction.id.toStdString();
    for (const QString &name : ReminderSoundAccess::notificationNames())
        EXPECT_FALSE(bundled.contains(name));
}

// An explicit audio mode decides on its own: "malayalam" turns the voice on even in English, and
// any other string turns it off even in Malayalam. Only an absent mode lets the Malayalam language
// decide.
TEST(ReminderSoundAccess, UsesMalayalamVoice)
{
    EXPECT_FALSE(ReminderSoundAccess::usesMalayalamVoice(prefs(std::nullopt, std::nullopt)));
    EXPECT_TRUE(
        ReminderSoundAccess::usesMalayalamVoice(prefs(std::nullopt, AppLanguage::malayalam)));
    EXPECT_FALSE(
        ReminderSoundAccess::usesMalayalamVoice(prefs(std::nullopt, AppLanguage::english)));
    EXPECT_FALSE(
        ReminderSoundAccess::usesMalayalamVoice(prefs(u"notification"_s, AppLanguage::malayalam)));
    EXPECT_TRUE(
        ReminderSoundAccess::usesMalayalamVoice(prefs(u"malayalam"_s, AppLanguage::english)));
    EXPECT_FALSE(
        ReminderSoundAccess::usesMalayalamVoice(prefs(u"other"_s, AppLanguage::malayalam)));
}

TEST(ReminderSoundAccess, PlaybackChoiceByModeAndSoundId)
{
    // mode only labels the trace output; the behaviour comes from preferences, soundID and
    // message.
    struct Case {
        const char *mode; // description
        Preferences preferences;
        std::optional<QString> soundID;
        std::optional<KelvoMessage> message;
        QString choice;
    };
    // The two Preferences that reach voice mode: one by the explicit "malayalam" mode, one by the
    // Malayalam language with no mode set.
    const Preferences voiceMode = prefs(u"malayalam"_s, std::nullopt);
    const Preferences voiceByLanguage = prefs(std::nullopt, AppLanguage::malayalam);
    // vixSoundName "Ping" is the preferred system sound that an automatic or non-system sound id
    // falls back to.
    const Preferences systemMode = prefs(u"notification"_s, AppLanguage::malayalam, u"Ping"_s);
    const Preferences systemBare = prefs(u"notification"_s, std::nullopt);
    // Only soundName is set here, so the fallback reads it when vixSoundName is absent.
    const Preferences systemStored
        = prefs(u"notification"_s, std::nullopt, std::nullopt, u"Hero"_s);
    // "Chime" is not in notificationNames(), so the preferred sound is dropped and the result is
    // "Glass".
    const Preferences systemUnknown = prefs(u"notification"_s, std::nullopt, u"Chime"_s);
    const Preferences plainBare = prefs(std::nullopt, std::nullopt);
    // "speaker" is neither voice nor system mode, so this runs in plain mode; with no sound id the
    // stored "Ping" comes back as it is.
    const Preferences plainOther = prefs(u"speaker"_s, AppLanguage::malayalam, u"Ping"_s);

    // Traces: in voice mode "Glass" is no voice, so eyes gives "VoiceEyes"; "voicewater" differs
    // from "VoiceWater" only in case and is not taken, so lunch gives "VoiceLunch"; breathe has no
    // voice clip, so the result is "VoicePreview". The last row shows that "VoicePreview" wins
    // only together with the preview message.
    const QList<Case> cases = {
        // Voice mode: a bundled voice id, else the message's voice, else "VoicePreview".
        { "voice", voiceMode, std::nullopt, KelvoMessage::water, u"VoiceWater"_s },
        { "voice", voiceMode, u"automatic"_s, KelvoMessage::focus, u"VoiceFocus"_s },
        { "voice", voiceMode, u"VoiceCheckingIn"_s, KelvoMessage::water, u"VoiceCheckingIn"_s },
        { "voice", voiceMode, u"Glass"_s, KelvoMessage::eyes, u"VoiceEyes"_s },
        { "voice", voiceMode, u"Nope"_s, std::nullopt, u"VoicePreview"_s },
        { "voice", voiceMode, std::nullopt, KelvoMessage::breathe, u"VoicePreview"_s },
        { "voice", voiceByLanguage, std::nullopt, KelvoMessage::bitSleepy, u"VoiceSleepy"_s },
        { "voice", voiceByLanguage, u"voicewater"_s, KelvoMessage::lunch, u"VoiceLunch"_s },
        // System-sound mode: a system sound id, else the preferred sound, else "Glass".
        { "system", systemMode, std::nullopt, KelvoMessage::water, u"Ping"_s },
        { "system", systemMode, u"automatic"_s, KelvoMessage::water, u"Ping"_s },
        { "system", systemMode, u"VoiceWater"_s, KelvoMessage::water, u"Ping"_s },
        { "system", systemMode, u"Glass"_s, KelvoMessage::water, u"Glass"_s },
        { "system", systemMode, u"Nope"_s, std::nullopt, u"Ping"_s },
        { "system", systemBare, u"VoiceWater"_s, KelvoMessage::water, u"Glass"_s },
        { "system", systemStored, std::nullopt, std::nullopt, u"Hero"_s },
        { "system", systemUnknown, std::nullopt, std::nullopt, u"Glass"_s },
        // Plain mode: whatever is named, unchecked.
        { "plain", plainBare, std::nullopt, KelvoMessage::water, u"Kelvo"_s },
        { "plain", plainBare, u"automatic"_s, KelvoMessage::water, u"automatic"_s },
        { "plain", plainBare, u"VoiceWater"_s, std::nullopt, u"VoiceWater"_s },
        { "plain", plainBare, u"Glass"_s, std::nullopt, u"Glass"_s },
        { "plain", plainBare, u"Nope"_s, std::nullopt, u"Nope"_s },
        { "plain", plainOther, std::nullopt, KelvoMessage::water, u"Ping"_s },
        // The preview voice wins in every mode.
        { "preview", systemMode, u"VoicePreview"_s, KelvoMessage::preview, u"VoicePreview"_s },
        { "preview", plainBare, u"VoicePreview"_s, KelvoMessage::preview, u"VoicePreview"_s },
        { "preview", systemMode, u"VoicePreview"_s, KelvoMessage::water, u"Ping"_s },
    };
    for (const Case &c : cases) {
        // value_or labels the cases without a sound id, which would otherwise print nothing.
        SCOPED_TRACE(std::string(c.mode) + " " + c.soundID.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(
            ReminderSoundAccess::playbackChoice(c.preferences, c.soundID, c.message), c.choice);
    }
}

TEST(ReminderSoundAccess, ResourceAndNotification)
{
    using ReminderSoundAccess::notification;
    using ReminderSoundAccess::resource;
    // "automatic" resolves to the message's voice only in Malayalam; in English there is no voice
    // clip to play.
    EXPECT_EQ(resource(u"automatic"_s, KelvoMessage::focus, AppLanguage::english), std::nullopt);
    EXPECT_EQ(
        resource(u"automatic"_s, KelvoMessage::focus, AppLanguage::malayalam), u"VoiceFocus"_s);
    EXPECT_EQ(resource(std::nullopt, KelvoMessage::water, AppLanguage::malayalam), u"VoiceWater"_s);
    // The custom message has no voice of its own, so there is nothing to resolve.
    EXPECT_EQ(resource(std::nullopt, KelvoMessage::custom, AppLanguage::malayalam), std::nullopt);
    // A bundled id named outright is returned in any language and needs no message.
    EXPECT_EQ(resource(u"Kelvo"_s, std::nullopt, AppLanguage::english), u"Kelvo"_s);
    EXPECT_EQ(resource(u"VoiceHoli"_s, std::nullopt, AppLanguage::english), u"VoiceHoli"_s);
    // Names outside the bundled set give nullopt, whether a system sound or a path-like string,
    // even when a message with a voice is given.
    EXPECT_EQ(resource(u"Glass"_s, KelvoMessage::water, AppLanguage::malayalam), std::nullopt);
    EXPECT_EQ(resource(u"../VoiceWater"_s, std::nullopt, AppLanguage::english), std::nullopt);

    // Both names are set here, and vixSoundName wins over soundName, as selected() shows below.
    const Preferences ping = prefs(std::nullopt, std::nullopt, u"Ping"_s, u"Hero"_s);
    const Preferences hero = prefs(std::nullopt, std::nullopt, std::nullopt, u"Hero"_s);
    const Preferences bare = prefs(std::nullopt, std::nullopt);
    EXPECT_EQ(notification(u"Glass"_s, bare), u"Glass"_s);
    EXPECT_EQ(notification(u"Tink"_s, ping), u"Tink"_s);
    // The lookup ignores case and returns the list's spelling, "Glass".
    EXPECT_EQ(notification(u"glass"_s, ping), u"Glass"_s);
    // A voice id is not a system sound; this expects "Glass", not the preferred "Ping" that
    // "automatic" gets on the next line.
    EXPECT_EQ(notification(u"VoiceWater"_s, ping), u"Glass"_s);
    EXPECT_EQ(notification(u"automatic"_s, ping), u"Ping"_s);
    // With no id, the stored names are tried: vixSoundName, then soundName, then "Glass".
    EXPECT_EQ(notification(std::nullopt, hero), u"Hero"_s);
    EXPECT_EQ(notification(std::nullopt, bare), u"Glass"_s);

    // selected() uses the same order but ends at the default voice "Kelvo" instead of "Glass".
    EXPECT_EQ(ReminderSoundAccess::selected(ping), u"Ping"_s);
    EXPECT_EQ(ReminderSoundAccess::selected(hero), u"Hero"_s);
    EXPECT_EQ(ReminderSoundAccess::selected(bare), u"Kelvo"_s);
}

TEST(ReminderSoundAccess, VoicePerMessageOnlyInMalayalam)
{
    struct Case {
        KelvoMessage message;
        std::optional<QString> voice;
    };
    // Only these nine messages have voice clips; bitSleepy maps to "VoiceSleepy", not to a name
    // built from the key.
    const QList<Case> cases = {
        { KelvoMessage::lunch, u"VoiceLunch"_s },
        { KelvoMessage::dinner, u"VoiceDinner"_s },
        { KelvoMessage::evening, u"VoiceEvening"_s },
        { KelvoMessage::morning, u"VoiceMorning"_s },
        { KelvoMessage::water, u"VoiceWater"_s },
        { KelvoMessage::stretch, u"VoiceStretch"_s },
        { KelvoMessage::eyes, u"VoiceEyes"_s },
        { KelvoMessage::bitSleepy, u"VoiceSleepy"_s },
        { KelvoMessage::focus, u"VoiceFocus"_s },
        { KelvoMessage::preview, std::nullopt },
        { KelvoMessage::breathe, std::nullopt },
        { KelvoMessage::custom, std::nullopt },
        { KelvoMessage::gotIt, std::nullopt },
        { KelvoMessage::later, std::nullopt },
        { KelvoMessage::greeting, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReminderSoundAccess::voice(c.message, AppLanguage::malayalam), c.voice);
        // English never gets a voice, even for messages that have one in Malayalam.
        EXPECT_EQ(ReminderSoundAccess::voice(c.message, AppLanguage::english), std::nullopt);
        if (c.voice) {
            // Every clip this function can return must also be a bundled id, or resource() would
            // reject it.
            EXPECT_TRUE(ReminderSoundAccess::bundledVoiceIDs().contains(*c.voice));
        }
    }
    // With no message there is no voice in any language.
    EXPECT_EQ(ReminderSoundAccess::voice(std::nullopt, AppLanguage::malayalam), std::nullopt);
}

TEST(ReminderSoundAccess, PickingAnAudioModeSwitchesAudioOnAndMendsTheSound)
{
    struct Case {
        const char *mode;
        // before is the stored vixSoundName and after what pickAudioMode must leave there.
        std::optional<QString> before, after;
    } cases[] = {
        { "notification", QStringLiteral("VoiceWater"), QStringLiteral("Glass") },
        { "notification", std::nullopt, QStringLiteral("Glass") },
        { "notification", QStringLiteral("Ping"), QStringLiteral("Ping") },
        { "malayalam", QStringLiteral("VoiceWater"), QStringLiteral("VoiceWater") },
        { "malayalam", std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        // A fresh Preferences per case keeps the mode and sound flag from one case out of the
        // next.
        Preferences preferences;
        preferences.vixSoundName = c.before;
        ReminderSoundAccess::pickAudioMode(preferences, QString::fromLatin1(c.mode));
        EXPECT_EQ(preferences.audioMode, QString::fromLatin1(c.mode));
        EXPECT_TRUE(preferences.sound);
        // Notification mode replaces a voice id or a missing name with "Glass" and keeps a system
        // sound; Malayalam mode leaves the name untouched, even when absent.
        EXPECT_EQ(preferences.vixSoundName, c.after) << c.mode;
    }
}
