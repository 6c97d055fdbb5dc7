// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "characters/character_frames.h"
#include "characters/character_page_rules.h"
#include "characters/core/character_catalog.h"

using namespace CharacterPageRules;

namespace
{

// A default Reminder carrying only a reaction id, which is all the Popular ranking reads in these
// tests.
Reminder reminderWithReaction(const QString &id)
{
    Reminder reminder;
    reminder.reactionID = id;
    return reminder;
}

// Reaction ids in the order the rules returned them.
QStringList ids(const QList<CharacterReaction> &reactions)
{
    QStringList result;
    for (const CharacterReaction &reaction : reactions)
        result << reaction.id;
    return result;
}

} // namespace

TEST(CharacterPageRulesTest, OffersTheChipsInOrder)
{
    // "All" and "Popular" come first, then the categories in a fixed order.
    EXPECT_EQ(filters(),
        (QStringList { "All", "Popular", "Caring", "Motivational", "Playful", "Supportive",
            "Productive", "Special Occasions" }));
}

TEST(CharacterPageRulesTest, PopularShowsAtMostEightWithTiesInCatalogueOrder)
{
    const QList<CharacterReaction> &order = CharacterReaction::displayOrder();
    ASSERT_EQ(order.size(), 35);
    // With no reminders, nothing is popular.
    EXPECT_TRUE(reactions("Popular", {}).isEmpty());
    // A reminder whose reaction is only one of the older ones counts for nothing here.
    QStringList curated;
    for (const CharacterReaction &reaction : order)
        curated << reaction.id;
    // Keeps the last legacy reaction whose id is not among the curated ones; the assert checks
    // that one exists.
    const CharacterReaction *legacyOnly = nullptr;
    for (const CharacterReaction &reaction : CharacterReaction::legacyReactions()) {
        if (!curated.contains(reaction.id))
            legacyOnly = &reaction;
    }
    ASSERT_NE(legacyOnly, nullptr);
    EXPECT_TRUE(reactions("Popular", { reminderWithReaction(legacyOnly->id) }).isEmpty());

    // Ten reactions used once each, the last one of them used a second time.
    QList<Reminder> reminders;
    // Reminders for order[27], order[24], … order[0] are added in that reverse order, then
    // order[27] again. order[27] has two uses and leads. The one-use ties are ranked by catalogue
    // order, not by reminder order, so the seven remaining places go to order[0], order[3], …
    // order[18], and order[21] and order[24] are dropped.
    for (int i = 9; i >= 0; --i)
        reminders << reminderWithReaction(order[i * 3].id);
    reminders << reminderWithReaction(order[27].id);
    const QStringList popular = ids(reactions("Popular", reminders));
    ASSERT_EQ(popular.size(), 8);
    EXPECT_EQ(popular[0], order[27].id);
    QStringList expectedTies;
    for (int i = 0; i < 9 && expectedTies.size() < 7; ++i)
        expectedTies << order[i * 3].id;
    EXPECT_EQ(popular.mid(1), expectedTies);

    // Only the Popular chip has a note; the flag chooses between the invitation and the
    // explanation.
    EXPECT_EQ(popularNote("Popular", true),
        "Use Kelvo’s reactions in your reminders to see your favorites here.");
    EXPECT_EQ(popularNote("Popular", false),
        "Your most-used reactions, based on the reminders you’ve created.");
    EXPECT_FALSE(popularNote("All", true));
    EXPECT_FALSE(popularNote("Caring", true));
}

TEST(CharacterPageRulesTest, CategoriesMatchExactly)
{
    // Categories split all 35 reactions with no overlap or gap, since each shown reaction has its
    // own category and the counts add up to 35.
    EXPECT_EQ(reactions("All", {}).size(), 35);
    int listed = 0;
    for (const QString &category : CharacterReaction::categories()) {
        const QList<CharacterReaction> shown = reactions(category, {});
        for (const CharacterReaction &reaction : shown)
            EXPECT_EQ(reaction.category, category);
        listed += shown.size();
    }
    EXPECT_EQ(listed, 35);
    // Matching is exact: a different case or a trailing space finds nothing.
    EXPECT_TRUE(reactions("caring", {}).isEmpty());
    EXPECT_TRUE(reactions("Caring ", {}).isEmpty());
}

TEST(CharacterPageRulesTest, SelectionFallsBackToTheStoredReactionThenTheEmotion)
{
    Preferences preferences;
    // Default preferences give "affectionate". A set emotion overrides that, a stored reaction id
    // overrides the emotion, and an explicit id overrides everything.
    EXPECT_EQ(selectedId(std::nullopt, preferences), "affectionate");
    preferences.emotion = Emotion::curious;
    EXPECT_EQ(selectedId(std::nullopt, preferences), "curious");
    preferences.reactionID = "water";
    EXPECT_EQ(selectedId(std::nullopt, preferences), "water");
    EXPECT_EQ(selectedId(QString("fun-bubbles"), preferences), "fun-bubbles");
}

TEST(CharacterPageRulesTest, TintsAndLinesFollowTheReaction)
{
    EXPECT_EQ(tint("water"), Tint::blue);
    EXPECT_EQ(tint("stretch"), Tint::green);
    EXPECT_EQ(tint("morning"), Tint::orange);
    EXPECT_EQ(tint("evening"), Tint::purple);
    EXPECT_EQ(tint("work-break"), Tint::yellow);
    // The capitalised id gets yellow, the same tint as "work-break".
    EXPECT_EQ(tint("Water"), Tint::yellow);

    for (const CharacterReaction &reaction : CharacterReaction::displayOrder()) {
        // Tamil shows the English dialogue and Malayalam its own; each falls back to the
        // reaction's detail when that dialogue is missing.
        EXPECT_EQ(dialogueLine(reaction, AppLanguage::tamil),
            reaction.englishDialogue.value_or(reaction.detail));
        EXPECT_EQ(dialogueLine(reaction, AppLanguage::malayalam),
            reaction.malayalamDialogue.value_or(reaction.detail));
    }
    // A copy, so removing its English line leaves the catalogue unchanged.
    CharacterReaction silent = CharacterReaction::displayOrder()[0];
    silent.englishDialogue.reset();
    EXPECT_EQ(dialogueLine(silent, AppLanguage::english), silent.detail);
}

TEST(CharacterPageRulesTest, UseStartsAnUnsavedReminderWithTheReaction)
{
    const CharacterReaction &reaction = CharacterReaction::displayOrder()[5];
    // The new reminder has an id but no title or message. It is scheduled by clock at 13:00 on all
    // seven weekdays, and it carries the reaction's emotion and id.
    const Reminder reminder = reminderUsing(reaction, Instant { 1000 });
    EXPECT_FALSE(reminder.id.isNull());
    EXPECT_TRUE(reminder.title.isEmpty());
    EXPECT_TRUE(reminder.message.isEmpty());
    EXPECT_EQ(reminder.symbol, "bell");
    EXPECT_EQ(reminder.minutes, 60);
    EXPECT_TRUE(reminder.enabled);
    EXPECT_EQ(reminder.scheduleKind, ScheduleKind::clock);
    EXPECT_EQ(reminder.hour, 13);
    EXPECT_EQ(reminder.minute, 0);
    EXPECT_EQ(reminder.weekdays, (QList<qint64> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_FALSE(reminder.monthDay);
    EXPECT_EQ(reminder.emotion, reaction.emotion);
    EXPECT_EQ(reminder.reactionID, reaction.id);
    EXPECT_FALSE(reminder.soundID || reminder.builtInID || reminder.category);
}

TEST(CharacterPageRulesTest, OnlyAFailedRefreshShowsAndThePickerStartsWithKelvo)
{
    // Only the failure sentence with the typographic apostrophe shows; the ASCII-apostrophe
    // fragment does not.
    EXPECT_TRUE(showsLibraryStatus("Couldn’t refresh characters: Untrusted download location."));
    EXPECT_FALSE(showsLibraryStatus("Includes your original companion."));
    EXPECT_FALSE(
        showsLibraryStatus("All 35 reactions and their voices are included in your download."));
    EXPECT_FALSE(showsLibraryStatus("Couldn't refresh"));

    // The built-in companion comes first as "Kelvo" with id "bundled", then each library character
    // under its own name and id.
    LibraryCharacter pim { "aaaaaaaaaaaaaaaaaaaaaaa1", "Pim", 1, {} };
    const auto options = companionOptions({ pim });
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0], qMakePair(QString("Kelvo"), QString("bundled")));
    EXPECT_EQ(options[1], qMakePair(QString("Pim"), pim.id));
}

TEST(CharacterFramesTest, CutsASheetIntoEightCellsInReadingOrder)
{
    // Eight 256×256 squares with red set to i×30, filled in reading order: column i % 4, row i /
    // 4.
    QImage sheet(1024, 512, QImage::Format_ARGB32);
    for (int i = 0; i < 8; ++i) {
        QPainter painter(&sheet);
        painter.fillRect((i % 4) * 256, (i / 4) * 256, 256, 256, QColor(i * 30, 0, 0));
    }
    const QList<QImage> cells = CharacterFrames::cut(sheet);
    ASSERT_EQ(cells.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cells[i].size(), QSize(256, 256));
        EXPECT_EQ(QColor(cells[i].pixel(128, 128)).red(), i * 30) << i;
    }
    // 514 / 4 and 257 / 2 both truncate to 128, so leftover pixels are dropped rather than
    // stretching cells.
    EXPECT_EQ(CharacterFrames::cut(QImage(514, 257, QImage::Format_ARGB32)).first().size(),
        QSize(128, 128));
}
