// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/character/character_reaction.h"
#include "model/character/reminder_sound_access.h"
#include "model/character/spoken_text.h"
#include "model/reminders/moment.h"
#include "model/reminders/moment_factory.h"
#include "model/reminders/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// A stored English text that response() recognises and replaces with the water key's text in the
// language asked for.
const QString kWaterLegacy = u"A few sips now. Your next idea can wait a moment."_s;

// Builds a Reminder from the four fields that decide what is spoken; built-in and reaction ids are
// optional.
Reminder reminder(QString title, QString message, std::optional<QString> builtInID = std::nullopt,
    std::optional<QString> reactionID = std::nullopt)
{
    Reminder r;
    r.title = std::move(title);
    r.message = std::move(message);
    r.builtInID = std::move(builtInID);
    r.reactionID = std::move(reactionID);
    return r;
}

// Builds a Moment; messageKey is required so each case states it, while reactionID and
// reminderKind default to nullopt.
Moment moment(QString title, QString message, std::optional<KelvoMessage> messageKey,
    std::optional<QString> reactionID = std::nullopt,
    std::optional<KelvoMessage> reminderKind = std::nullopt)
{
    Moment m;
    m.title = std::move(title);
    m.message = std::move(message);
    m.messageKey = messageKey;
    m.reactionID = std::move(reactionID);
    m.reminderKind = reminderKind;
    return m;
}

QString dialogue(const QString &id, AppLanguage language)
{
    // Dereferences both the lookup and the dialogue, so it is only called for reactions that exist
    // and have a line in that language.
    return *CharacterReaction::find(id)->dialogue(language);
}

} // namespace

TEST(SpokenText, ReminderResponse)
{
    const AppLanguage en = AppLanguage::english;
    const AppLanguage ml = AppLanguage::malayalam;
    struct Case {
        const char *name;
        Reminder reminder;
        AppLanguage language;
        QString text;
    };
    // Order the cases trace: a non-empty message is spoken as typed unless it is a known legacy
    // text; an empty one goes to the reminder's reaction, then the reaction named by builtInID,
    // then that id's key text, then the custom sentence. A blank message counts as empty for the
    // custom sentence, yet stops builtInID from being read. Tamil falls back to the English
    // dialogue.
    const QList<Case> cases = {
        { "a blank message without reaction or built-in speaks the custom sentence",
            reminder(u"Plants"_s, u"   "_s), en,
            u"A little reminder: Plants. Take a moment for yourself."_s },
        { "the custom sentence in Malayalam", reminder(u"Plants"_s, u""_s), ml,
            u"ഒരു ചെറിയ ഓർമ്മപ്പെടുത്തൽ: Plants. നിങ്ങൾക്കായി ഒരു നിമിഷം മാറ്റിവെക്കൂ."_s },
        { "a legacy text is replaced by its translation", reminder(u"Drink water"_s, kWaterLegacy),
            ml, text(ml, KelvoMessage::water) },
        { "a legacy text in English", reminder(u"Drink water"_s, kWaterLegacy, u"water"_s), en,
            text(en, KelvoMessage::water) },
        { "the user's own message keeps its blanks", reminder(u"Call"_s, u" Call mum \n"_s), ml,
            u" Call mum \n"_s },
        { "an empty built-in speaks its reaction's dialogue",
            reminder(u"Drink water"_s, u""_s, u"water"_s), ml, dialogue(u"water"_s, ml) },
        { "... in English", reminder(u"Drink water"_s, u""_s, u"water"_s), en,
            dialogue(u"water"_s, en) },
        { "... in Tamil, the English dialogue", reminder(u"Drink water"_s, u""_s, u"water"_s),
            AppLanguage::tamil, dialogue(u"water"_s, en) },
        { "the reminder's own reaction wins over the built-in id",
            reminder(u"Lunch"_s, u" "_s, u"lunch"_s, u"fun-holi"_s), en, u"Happy Holi, Vodo!"_s },
        { "a reaction without dialogue falls back to the built-in text",
            reminder(u"Lunch"_s, u""_s, u"lunch"_s, u"sleepy"_s), en,
            text(en, KelvoMessage::lunch) },
        { "a built-in id with no reaction: its key's text",
            reminder(u"Sleepy"_s, u""_s, u"bitSleepy"_s), ml, text(ml, KelvoMessage::bitSleepy) },
        { "a built-in id that is no key: the custom sentence",
            reminder(u"Odd"_s, u""_s, u"unknown"_s), en,
            u"A little reminder: Odd. Take a moment for yourself."_s },
        { "a blank message is not empty: the built-in id is not read",
            reminder(u"Evening"_s, u"  "_s, u"evening-x"_s), en,
            u"A little reminder: Evening. Take a moment for yourself."_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpokenText::response(c.reminder, c.language), c.text);
    }
}

TEST(SpokenText, TitlesAreInsertedAsTyped)
{
    // Each title holds a format marker; the expected strings show none of them is expanded or
    // consumed.
    for (const QString &title : { u"50%@ off"_s, u"%1 and %2"_s, u"%s %d %n"_s, u"%%"_s }) {
        EXPECT_EQ(SpokenText::response(reminder(title, u""_s), AppLanguage::english),
            u"A little reminder: "_s + title + u". Take a moment for yourself."_s);
        EXPECT_EQ(
            SpokenText::response(moment(title, u"x"_s, KelvoMessage::custom), AppLanguage::english),
            u"A little reminder: "_s + title + u". Take a moment for yourself."_s);
    }
    // The Hindi sentence keeps "%@" as typed and ends with the Devanagari full stop instead of
    // ".".
    EXPECT_EQ(SpokenText::customSentence(AppLanguage::hindi, u"%@"_s),
        u"एक छोटी याद: %@। अपने लिए एक पल निकालिए।"_s);
}

TEST(SpokenText, MomentResponse)
{
    const AppLanguage en = AppLanguage::english;
    const AppLanguage ml = AppLanguage::malayalam;
    struct Case {
        const char *name;
        Moment moment;
        AppLanguage language;
        QString text;
    };
    // For moments, a message key wins over the stored text, and the custom key keeps its text only
    // when its reaction has dialogue. A preview speaks the reaction even over stored text, and an
    // empty message looks up its reaction by reactionID, then reminderKind, then messageKey. A
    // reactionID that is not found ends that search and the key text is spoken.
    const QList<Case> cases = {
        { "a message key re-renders in the language asked for",
            moment(u"Lunch"_s, text(en, KelvoMessage::lunch), KelvoMessage::lunch), ml,
            text(ml, KelvoMessage::lunch) },
        { "free text without a key is kept in every language",
            moment(u"Call"_s, u"Call mum"_s, std::nullopt, u"water"_s), ml, u"Call mum"_s },
        { "a legacy text without a key is translated",
            moment(u"Water"_s, kWaterLegacy, std::nullopt), ml, text(ml, KelvoMessage::water) },
        { "custom with a reaction that has dialogue keeps its message",
            moment(u"Plants"_s, u"Water the plants"_s, KelvoMessage::custom, u"calm-tea"_s), en,
            u"Water the plants"_s },
        { "custom with a legacy-only reaction renders the custom sentence",
            moment(u"Plants"_s, u"Water the plants"_s, KelvoMessage::custom, u"sleepy"_s), en,
            u"A little reminder: Plants. Take a moment for yourself."_s },
        { "custom without a reaction renders the custom sentence",
            moment(u"Plants"_s, u"Water the plants"_s, KelvoMessage::custom), ml,
            u"ഒരു ചെറിയ ഓർമ്മപ്പെടുത്തൽ: Plants. നിങ്ങൾക്കായി ഒരു നിമിഷം മാറ്റിവെക്കൂ."_s },
        { "custom with an empty message speaks the reaction",
            moment(u"Plants"_s, u""_s, KelvoMessage::custom, u"calm-tea"_s), ml,
            dialogue(u"calm-tea"_s, ml) },
        { "a preview speaks the reaction even over a stored message",
            moment(u"Tea"_s, u"old text"_s, KelvoMessage::preview, u"calm-tea"_s), en,
            dialogue(u"calm-tea"_s, en) },
        { "a preview of a legacy-only reaction speaks the preview text",
            moment(u"Sleepy"_s, u""_s, KelvoMessage::preview, u"sleepy"_s), en,
            text(en, KelvoMessage::preview) },
        { "an empty message finds its reaction by the reminder kind",
            moment(u"Eyes"_s, u""_s, KelvoMessage::custom, std::nullopt, KelvoMessage::eyes), ml,
            dialogue(u"eyes"_s, ml) },
        { "... else by the message key", moment(u"Water"_s, u""_s, KelvoMessage::water), en,
            dialogue(u"water"_s, en) },
        { "a reaction id that is not found stops the search",
            moment(u"Water"_s, u""_s, KelvoMessage::water, u"gone"_s), en,
            text(en, KelvoMessage::water) },
        { "the focus visit speaks the focus text", MomentFactory::focusCompletion(Instant { 0 }),
            ml, text(ml, KelvoMessage::focus) },
        { "nothing at all: the empty message", moment(u"Nothing"_s, u""_s, std::nullopt), en,
            u""_s },
    };
    for (const Case &c : cases) {
        // The case name is logged with any mismatch, since many cases share the same language and
        // key.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpokenText::response(c.moment, c.language), c.text);
    }
}

TEST(MomentFactory, CharacterPreviewAndFocusCompletion)
{
    // A fractional Instant checks that date keeps the exact instant passed in.
    const Instant now { 789'000'000.5 };
    const Moment preview
        = MomentFactory::characterPreview(*CharacterReaction::find(u"eyes"_s), now);
    EXPECT_EQ(preview.title, u"Screen break"_s);
    EXPECT_EQ(preview.message, u""_s);
    EXPECT_EQ(preview.date, now);
    EXPECT_EQ(preview.emotion, Emotion::sleepy);
    EXPECT_EQ(preview.outcome, u"Delivered"_s);
    // A preview is not tied to a reminder: no outcome date, superpower or reminder kind.
    EXPECT_FALSE(preview.outcomeDate || preview.superpowerID || preview.reminderKind);
    EXPECT_EQ(preview.messageKey, KelvoMessage::preview);
    EXPECT_EQ(preview.reactionID, u"eyes"_s);
    EXPECT_EQ(preview.soundID, u"VoiceEyes"_s);
    // Two previews of the same reaction at the same instant still get different ids.
    EXPECT_NE(
        preview.id, MomentFactory::characterPreview(*CharacterReaction::find(u"eyes"_s), now).id);
    // A reaction without a voice gives a preview without a sound.
    EXPECT_FALSE(
        MomentFactory::characterPreview(*CharacterReaction::find(u"dancing"_s), now).soundID);

    const Moment focus = MomentFactory::focusCompletion(now);
    EXPECT_EQ(focus.title, u"Focus complete"_s);
    EXPECT_EQ(focus.message, u""_s);
    EXPECT_EQ(focus.date, now);
    EXPECT_EQ(focus.emotion, Emotion::approving);
    EXPECT_EQ(focus.outcome, u"Delivered"_s);
    EXPECT_FALSE(focus.outcomeDate || focus.superpowerID || focus.reminderKind);
    EXPECT_EQ(focus.messageKey, KelvoMessage::focus);
    EXPECT_EQ(focus.reactionID, u"focus"_s);
    EXPECT_EQ(focus.soundID, u"VoiceFocus"_s);
    // Its sound is a voice clip the audio layer can find, and its reaction the legacy one.
    EXPECT_TRUE(ReminderSoundAccess::bundledVoiceIDs().contains(*focus.soundID));
    // The moment's reaction id must resolve, and the reaction it finds carries the same title as
    // the moment.
    EXPECT_EQ(CharacterReaction::find(focus.reactionID)->title, u"Focus complete"_s);
}
