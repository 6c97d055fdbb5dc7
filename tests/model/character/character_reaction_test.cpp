// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>

#include <gtest/gtest.h>

#include "model/catalogue_check.h"
#include "model/character/character_reaction.h"
#include "model/reminders/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Keeps list order, so comparing two of these lists checks both membership and order.
QStringList idsOf(const QList<CharacterReaction> &reactions)
{
    QStringList ids;
    for (const CharacterReaction &reaction : reactions)
        ids.append(reaction.id);
    return ids;
}

} // namespace

// Row i of the table must match curated entry i, so the test pins the order as well as the values.
// Every entry needs a category from categories() and both Malayalam and English dialogue.
TEST(CharacterReactionCatalogue, CuratedEntriesTakeDetailAndEmotionFromTheirLegacyNamesake)
{
    struct Expected {
        QString id;
        Emotion emotion;
        QString voice;
        QString detail;
    };
    const QList<Expected> expected = {
        { u"water"_s, Emotion::caring, u"VoiceWater"_s, u"A coconut offered just for you"_s },
        { u"work-break"_s, Emotion::affectionate, u"VoiceStandWalk"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"stretch"_s, Emotion::scolding, u"VoiceStretch"_s, u"A refreshing shoulder stretch"_s },
        { u"eyes"_s, Emotion::sleepy, u"VoiceEyes"_s, u"Tired eyes and a gentle head scratch"_s },
        { u"calm-tea"_s, Emotion::affectionate, u"VoiceTea"_s,
            u"An open palm inviting you to get up for tea"_s },
        { u"lunch"_s, Emotion::caring, u"VoiceLunch"_s, u"Checking his phone to order lunch"_s },
        { u"evening"_s, Emotion::sleepy, u"VoiceEvening"_s,
            u"Resting his tired head in his hand"_s },
        { u"morning"_s, Emotion::affectionate, u"VoiceMorning"_s,
            u"A bright smile and cheerful wave"_s },
        { u"motivation-checklist"_s, Emotion::affectionate, u"VoiceTaskCompleted"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"motivation-trophy"_s, Emotion::affectionate, u"VoiceAchievement"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"motivation-flag"_s, Emotion::affectionate, u"VoiceMotivationEncouragement"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"motivation-rocket"_s, Emotion::affectionate, u"VoiceConfidenceBoost"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"approving"_s, Emotion::approving, u"VoiceGoodLuck"_s, u"A confident thumbs-up"_s },
        { u"fun-paperplane"_s, Emotion::affectionate, u"VoiceRandomThought"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"fun-camera"_s, Emotion::affectionate, u"VoiceWeekend"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"calm-headphones"_s, Emotion::affectionate, u"VoiceMusic"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"dinner"_s, Emotion::caring, u"VoiceDinner"_s, u"A hungry smile and tummy rub"_s },
        { u"fun-popcorn"_s, Emotion::affectionate, u"VoiceMovie"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"grateful"_s, Emotion::affectionate, u"VoiceRandomAppreciation"_s,
            u"A warm smile and a superb hand gesture"_s },
        { u"caring"_s, Emotion::caring, u"VoiceAppreciation"_s, u"A warm, open greeting"_s },
        { u"curious"_s, Emotion::curious, u"VoiceCheckingIn"_s,
            u"A thoughtful hand at the chin"_s },
        { u"support-tissue"_s, Emotion::affectionate, u"VoiceComfort"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"affectionate"_s, Emotion::affectionate, u"VoiceAffection"_s, u"A little warmth"_s },
        { u"scolding"_s, Emotion::scolding, u"VoiceGentleSupport"_s, u"A friendly nudge"_s },
        { u"support-lifebuoy"_s, Emotion::affectionate, u"VoiceSupportEncouragement"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"work-meeting"_s, Emotion::affectionate, u"VoiceMeeting"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"work-notes"_s, Emotion::affectionate, u"VoicePersonalReminder"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"work-laptop"_s, Emotion::affectionate, u"VoiceWorkCheckIn"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"calm-book"_s, Emotion::affectionate, u"VoiceJournal"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"work-deadline"_s, Emotion::affectionate, u"VoiceLongWorkSession"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"work-presentation"_s, Emotion::affectionate, u"VoiceWorkdayMotivation"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"fun-onam"_s, Emotion::affectionate, u"VoiceOnam"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"special-vishu"_s, Emotion::affectionate, u"VoiceVishu"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"fun-maracas"_s, Emotion::affectionate, u"VoiceFriday"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
        { u"fun-holi"_s, Emotion::affectionate, u"VoiceHoli"_s,
            u"A cheerful Vishu greeting with konna flowers"_s },
    };
    // The size is asserted first so that indexing curated[i] below stays in range.
    const QList<CharacterReaction> &curated = CharacterReaction::curatedReactions();
    ASSERT_EQ(curated.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id.toStdString());
        EXPECT_EQ(curated[i].id, expected[i].id);
        EXPECT_EQ(curated[i].emotion, expected[i].emotion);
        EXPECT_EQ(curated[i].voiceID(), expected[i].voice);
        EXPECT_EQ(curated[i].detail, expected[i].detail);
        ASSERT_TRUE(curated[i].category.has_value());
        EXPECT_TRUE(CharacterReaction::categories().contains(*curated[i].category));
        EXPECT_TRUE(curated[i].malayalamDialogue.has_value());
        EXPECT_TRUE(curated[i].englishDialogue.has_value());
        // Entries 20 to 35 carry no message kind.
        if (i >= 19) {
            // i counts from zero, so i >= 19 covers the 20th entry through the last, index 34.
            EXPECT_FALSE(curated[i].kind.has_value());
        }
    }
}

// There are 35 curated reactions, 17 legacy ones and 35 updated voices, and neither table repeats
// an id. all() and displayOrder() both list exactly the curated ids in curated order, and the six
// categories are pinned in order.
TEST(CharacterReactionCatalogue, TablesHaveUniqueIdsAndTheStatedSizes)
{
    EXPECT_EQ(CharacterReaction::curatedReactions().size(), 35);
    EXPECT_EQ(CharacterReaction::legacyReactions().size(), 17);
    EXPECT_FALSE(CatalogueCheck::firstDuplicate(idsOf(CharacterReaction::curatedReactions())));
    EXPECT_FALSE(CatalogueCheck::firstDuplicate(idsOf(CharacterReaction::legacyReactions())));
    EXPECT_EQ(CharacterReaction::updatedVoices().size(), 35);
    EXPECT_EQ(idsOf(CharacterReaction::all()), idsOf(CharacterReaction::curatedReactions()));
    EXPECT_EQ(
        idsOf(CharacterReaction::displayOrder()), idsOf(CharacterReaction::curatedReactions()));
    EXPECT_EQ(CharacterReaction::categories(),
        (QStringList { u"Caring"_s, u"Motivational"_s, u"Playful"_s, u"Supportive"_s,
            u"Productive"_s, u"Special Occasions"_s }));

    // The legacy list starts with one reaction per emotion, in emotion order.
    const QList<CharacterReaction> &legacy = CharacterReaction::legacyReactions();
    // Index 3 is annoyed, with the emotion's title. Legacy entries carry no category and no
    // English dialogue.
    EXPECT_EQ(legacy[3].id, u"annoyed"_s);
    EXPECT_EQ(legacy[3].title, u"Mildly annoyed"_s);
    EXPECT_EQ(legacy[3].detail, u"A playful raised eyebrow"_s);
    EXPECT_EQ(legacy[16].id, u"dancing"_s);
    for (const CharacterReaction &reaction : legacy) {
        EXPECT_FALSE(reaction.category.has_value()) << reaction.id.toStdString();
        EXPECT_FALSE(reaction.dialogue(AppLanguage::english).has_value());
    }
}

TEST(CharacterReactionCatalogue, ARepeatedIdIsRejectedWhenATableIsBuilt)
{
    // firstDuplicate returns the id whose second occurrence comes first: in a, b, c, b, a the
    // second b (position 4) precedes the second a, so b. Comparison is case-sensitive, so a and A
    // are not duplicates. buildVoiceTable yields nothing on a repeated id. requireUnique ends the
    // process with output containing the repeated id, which EXPECT_DEATH matches against "x".
    EXPECT_EQ(CatalogueCheck::firstDuplicate({ u"a"_s, u"b"_s, u"c"_s, u"b"_s, u"a"_s }), u"b"_s);
    EXPECT_FALSE(CatalogueCheck::firstDuplicate({ u"a"_s, u"A"_s }));
    EXPECT_FALSE(CharacterReaction::buildVoiceTable({ { u"water"_s, u"VoiceWater"_s },
        { u"eyes"_s, u"VoiceEyes"_s }, { u"water"_s, u"VoiceTea"_s } }));
    const auto built = CharacterReaction::buildVoiceTable({ { u"water"_s, u"VoiceWater"_s } });
    ASSERT_TRUE(built);
    EXPECT_EQ(built->value(u"water"_s), u"VoiceWater"_s);
    EXPECT_DEATH(CatalogueCheck::requireUnique("test table", { u"x"_s, u"x"_s }), "x");
}

// water finds the curated entry titled "Water reminder" and sleepy falls back to the legacy table.
// Only whole, case-exact ids match, and empty or absent ids find nothing.
TEST(CharacterReactionCatalogue, FindPrefersCuratedAndComparesWholeCaseSensitiveIds)
{
    const CharacterReaction *water = CharacterReaction::find(u"water"_s);
    ASSERT_TRUE(water);
    EXPECT_EQ(water->title, u"Water reminder"_s);
    const CharacterReaction *sleepy = CharacterReaction::find(u"sleepy"_s);
    ASSERT_TRUE(sleepy);
    EXPECT_EQ(sleepy->title, u"Sleepy"_s);
    EXPECT_EQ(CharacterReaction::find(u"Water"_s), nullptr);
    EXPECT_EQ(CharacterReaction::find(u"wate"_s), nullptr);
    EXPECT_EQ(CharacterReaction::find(u""_s), nullptr);
    EXPECT_EQ(CharacterReaction::find(std::nullopt), nullptr);
}

// resolve tries the id, then the message kind, then the emotion. An unknown id falls through to
// sleepy from the emotion, and lunch resolves by kind. Focus has only a legacy reaction, and
// custom has none, so annoyed comes from the emotion. A wrongly cased id is ignored, so water from
// the kind wins.
TEST(CharacterReactionCatalogue, ResolveFallsBackFromIdToKindToEmotion)
{
    struct Case {
        std::optional<KelvoMessage> kind;
        Emotion emotion;
        std::optional<QString> id;
        QString id_out;
        QString title;
    };
    const QList<Case> cases = {
        { std::nullopt, Emotion::sleepy, u"not-a-reaction"_s, u"sleepy"_s, u"Sleepy"_s },
        { KelvoMessage::lunch, Emotion::curious, std::nullopt, u"lunch"_s, u"Lunch"_s },
        // The focus-complete visit has no curated reaction: the legacy one shows.
        { KelvoMessage::focus, Emotion::approving, std::nullopt, u"focus"_s, u"Focus complete"_s },
        { std::nullopt, Emotion::caring, std::nullopt, u"caring"_s, u"Reassurance"_s },
        { KelvoMessage::custom, Emotion::annoyed, std::nullopt, u"annoyed"_s, u"Mildly annoyed"_s },
        { KelvoMessage::water, Emotion::sleepy, u"fun-holi"_s, u"fun-holi"_s, u"Holi"_s },
        { KelvoMessage::water, Emotion::sleepy, u"Fun-Holi"_s, u"water"_s, u"Water reminder"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id_out.toStdString());
        const CharacterReaction &resolved = CharacterReaction::resolve(c.kind, c.emotion, c.id);
        EXPECT_EQ(resolved.id, c.id_out);
        EXPECT_EQ(resolved.title, c.title);
    }
    // Every emotion resolves, even with nothing else to go by.
    for (const Emotion emotion : Emotions::allCases)
        EXPECT_EQ(CharacterReaction::resolve(std::nullopt, emotion, std::nullopt).emotion, emotion);
}

// notchWidth differs per reaction (focus 320, stretch 286, water 260). keyframeSheet uses a named
// sheet for water and "KelvoReaction-" plus the id for fun-holi, while sheet uses "KelvoUnified-"
// plus the id. Legacy-only focus and dancing have no voice. Legacy reactions get grouping names
// such as Calm, Work, Fun and Supportive, while curated ones report their own category.
TEST(CharacterReactionCatalogue, DerivedValuesPerReaction)
{
    const auto reaction = [](const QString &id) { return *CharacterReaction::find(id); };
    EXPECT_EQ(reaction(u"focus"_s).notchWidth(), 320);
    EXPECT_EQ(reaction(u"stretch"_s).notchWidth(), 286);
    EXPECT_EQ(reaction(u"water"_s).notchWidth(), 260);
    EXPECT_EQ(reaction(u"water"_s).keyframeSheet(), u"KelvoWaterScenes"_s);
    EXPECT_EQ(reaction(u"fun-holi"_s).keyframeSheet(), u"KelvoReaction-fun-holi"_s);
    EXPECT_EQ(reaction(u"fun-holi"_s).sheet(), u"KelvoUnified-fun-holi"_s);
    EXPECT_EQ(reaction(u"caring"_s).voiceID(), u"VoiceAppreciation"_s);
    EXPECT_EQ(reaction(u"focus"_s).voiceID(), std::nullopt);
    EXPECT_EQ(reaction(u"dancing"_s).voiceID(), std::nullopt);
    EXPECT_EQ(reaction(u"sleepy"_s).browsingCategory(), u"Calm"_s);
    EXPECT_EQ(reaction(u"focus"_s).browsingCategory(), u"Work"_s);
    EXPECT_EQ(reaction(u"dancing"_s).browsingCategory(), u"Fun"_s);
    EXPECT_EQ(reaction(u"annoyed"_s).browsingCategory(), u"Supportive"_s);
    EXPECT_EQ(reaction(u"work-meeting"_s).browsingCategory(), u"Productive"_s);
    // A curated entry keeps its own category even when its id is in the grouping table.
    EXPECT_EQ(reaction(u"grateful"_s).browsingCategory(), u"Playful"_s);
}

// The Malayalam line is used only for Malayalam. Every other language, including those that fall
// back to English, gets the English line.
TEST(CharacterReactionCatalogue, DialogueIsMalayalamOnlyInMalayalam)
{
    const CharacterReaction &holi = *CharacterReaction::find(u"fun-holi"_s);
    EXPECT_EQ(holi.dialogue(AppLanguage::malayalam), u"ഹാപ്പി ഹോളി അണ്ണാ!"_s);
    for (const AppLanguage language :
        { AppLanguage::english, AppLanguage::tamil, AppLanguage::telugu, AppLanguage::hindi })
        EXPECT_EQ(holi.dialogue(language), u"Happy Holi, Vodo!"_s);
    EXPECT_EQ(CharacterReaction::find(u"water"_s)->dialogue(AppLanguage::english),
        u"Don’t work yourself so hard, Vodo. Have a little water."_s);
}

namespace
{

// The defaults (message "Hi", no built-in id, scolding) let each case vary just the reaction id,
// or the message and built-in id.
Reminder reminderWith(std::optional<QString> reactionID, QString message = u"Hi"_s,
    std::optional<QString> builtInID = std::nullopt, Emotion emotion = Emotion::scolding)
{
    Reminder reminder;
    reminder.title = u"Title"_s;
    reminder.message = std::move(message);
    reminder.reactionID = std::move(reactionID);
    reminder.builtInID = std::move(builtInID);
    reminder.emotion = emotion;
    return reminder;
}

} // namespace

// popular counts each reminder's resolved reaction and lists the most frequent first, so calm-tea
// twice comes before water once. No reminders give an empty list.
TEST(CharacterReactionCatalogue, PopularCountsResolvedReactionsAndCapsAtEight)
{
    EXPECT_TRUE(CharacterReaction::popular({}).isEmpty());

    EXPECT_EQ(idsOf(CharacterReaction::popular({ reminderWith(u"water"_s),
                  reminderWith(u"calm-tea"_s), reminderWith(u"calm-tea"_s) })),
        (QStringList { u"calm-tea"_s, u"water"_s }));

    // Nine different curated reactions: the first eight in display order.
    QList<Reminder> nine;
    // The first nine display-order ids are added in reverse, once each. With counts tied, the
    // result follows display order rather than insertion order and stops at eight.
    const QStringList ids = idsOf(CharacterReaction::displayOrder()).mid(0, 9);
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        nine.append(reminderWith(*it));
    EXPECT_EQ(idsOf(CharacterReaction::popular(nine)), ids.mid(0, 8));

    // A built-in with an empty message resolves through its built-in id; a legacy-only
    // reaction is counted but never listed.
    EXPECT_EQ(idsOf(CharacterReaction::popular({ reminderWith(std::nullopt, u""_s, u"lunch"_s),
                  reminderWith(u"sleepy"_s), reminderWith(u"sleepy"_s) })),
        (QStringList { u"lunch"_s }));
}
