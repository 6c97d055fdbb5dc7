// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "reminders/editor_rules.h"

using namespace EditorRules;

namespace
{

// Leaving kind and days at their defaults keeps both unset. An empty list passed as days is stored
// as present but empty, and the table below treats those two cases differently.
Reminder named(
    const QString &title, std::optional<QString> kind = {}, std::optional<QList<qint64>> days = {})
{
    Reminder r;
    r.title = title;
    r.setStoredScheduleKind(kind);
    r.weekdays = days;
    return r;
}

} // namespace

TEST(EditorRules, InvalidTable)
{
    // A present but empty list of days, as opposed to an unset one.
    const QList<qint64> none;
    struct Case {
        const char *name;
        Reminder reminder;
        bool invalid;
    };
    // Reading down the table: a title that trims to nothing is invalid. Empty days make a reminder
    // invalid only for clock and weekly. Unset days are accepted, because unset means every day.
    // An unrecognised kind ("daily") and monthly ignore days. A list holding day 9 is not empty,
    // so it passes even though it is out of range.
    const QList<Case> cases {
        { "blank title", named(QStringLiteral(" \n\t ")), true },
        { "empty title", named(QString()), true },
        { "interval", named(QStringLiteral("Water")), false },
        { "interval with empty days",
            named(QStringLiteral("Water"), QStringLiteral("interval"), none), false },
        { "unknown kind with empty days",
            named(QStringLiteral("Water"), QStringLiteral("daily"), none), false },
        { "clock with empty days", named(QStringLiteral("Water"), QStringLiteral("clock"), none),
            true },
        { "weekly with empty days", named(QStringLiteral("Water"), QStringLiteral("weekly"), none),
            true },
        { "weekly without days", named(QStringLiteral("Water"), QStringLiteral("weekly")), false },
        { "monthly with empty days",
            named(QStringLiteral("Water"), QStringLiteral("monthly"), none), false },
        { "clock with out-of-range days",
            named(QStringLiteral("Water"), QStringLiteral("clock"), QList<qint64> { 9 }), false },
    };
    // The case name is streamed into the failure message, so a failing row names itself.
    for (const Case &c : cases)
        EXPECT_EQ(invalid(c.reminder), c.invalid) << c.name;
}

TEST(EditorRules, SaveTrimsTheTitleAndClearsTheSoundOnly)
{
    // Only the title's ends are trimmed, so "  Drink  water \n" becomes "Drink  water" with the
    // inner double space kept. The sound is dropped. Message, zero minutes and an out-of-range
    // monthDay of 40 pass through unchanged, and no hour, minute or days are filled in.
    Reminder r = named(QStringLiteral("  Drink  water \n"), QStringLiteral("clock"));
    r.message = QStringLiteral("  as typed  ");
    r.soundID = QStringLiteral("Glass");
    r.minutes = 0;
    r.monthDay = 40;
    const Reminder saved = prepareForSave(r);
    EXPECT_EQ(saved.title, QStringLiteral("Drink  water"));
    EXPECT_FALSE(saved.soundID);
    EXPECT_EQ(saved.message, r.message);
    EXPECT_EQ(saved.minutes, 0);
    EXPECT_EQ(saved.monthDay, 40);
    EXPECT_FALSE(saved.hour || saved.minute || saved.weekdays);
}

TEST(EditorRules, TimeReadsWithoutWritingAndWritesHourAndMinute)
{
    Reminder r = named(QStringLiteral("a"), QStringLiteral("clock"));
    // With hour and minute unset, time() reports 13:00 but writes nothing back.
    EXPECT_EQ(time(r), QTime(13, 0));
    EXPECT_FALSE(r.hour || r.minute);
    setTime(r, QTime(7, 45));
    EXPECT_EQ(r.hour, 7);
    EXPECT_EQ(r.minute, 45);
    r.hour = 25;
    r.minute = 90;
    // Hour 25 and minute 90 add up to 25*60 + 90 = 1590 minutes, and 1590 − 1440 = 150 minutes,
    // which is 02:30. The wrap happens only in what time() returns; the fields keep 25 and 90.
    EXPECT_EQ(time(r), QTime(2, 30)); // rolled over, never stored
    EXPECT_EQ(r.hour, 25);
}

TEST(EditorRules, RepeatPickerStoresTheTagAndKeepsOtherRules)
{
    Reminder r = named(QStringLiteral("a"));
    // A reminder with no stored kind reads as interval.
    EXPECT_EQ(repeatTag(r), ScheduleKind::interval);
    setRepeat(r, ScheduleKind::clock, 3);
    EXPECT_EQ(r.scheduleKind, ScheduleKind::clock);
    EXPECT_FALSE(r.weekdays); // every day, still unset
    setRepeat(r, ScheduleKind::weekly, 3);
    EXPECT_EQ(r.weekdays, QList<qint64> { 3 });

    Reminder kept = named(QStringLiteral("a"), QStringLiteral("monthly"), QList<qint64> { 2, 3 });
    kept.monthDay = 12;
    kept.hour = 8;
    kept.minute = 15;
    // Days that are already set win over the passed day (5). Switching through interval and back
    // to monthly keeps monthDay, hour and minute.
    setRepeat(kept, ScheduleKind::weekly, 5);
    EXPECT_EQ(kept.weekdays, (QList<qint64> { 2, 3 }));
    setRepeat(kept, ScheduleKind::interval, 5);
    EXPECT_EQ(kept.scheduleKind, ScheduleKind::interval);
    setRepeat(kept, ScheduleKind::monthly, 5);
    EXPECT_EQ(kept.monthDay, 12);
    EXPECT_EQ(kept.hour, 8);
    EXPECT_EQ(kept.minute, 15);

    Reminder emptyDays = named(QStringLiteral("a"), QStringLiteral("clock"), QList<qint64> {});
    setRepeat(emptyDays, ScheduleKind::weekly, 5);
    ASSERT_TRUE(emptyDays.weekdays); // present, even empty: left alone
    EXPECT_TRUE(emptyDays.weekdays->isEmpty());

    // An unrecognised stored kind gives no repeat tag at all, rather than a fallback.
    EXPECT_FALSE(repeatTag(named(QStringLiteral("a"), QStringLiteral("daily"))));
}

TEST(EditorRules, HeaderAndClosingNoteFollowTheKind)
{
    // An unset kind (interval) gets the routine header; a weekly one gets the custom header.
    EXPECT_EQ(headerTitle(named(QStringLiteral("a"))), QStringLiteral("Routine reminder"));
    EXPECT_EQ(headerTitle(named(QStringLiteral("a"), QStringLiteral("weekly"))),
        QStringLiteral("Custom reminder"));
    EXPECT_EQ(closingNote(named(QStringLiteral("a"), QStringLiteral("monthly"))),
        QStringLiteral("Repeats on your selected days. Quiet hours and pause still apply."));
    EXPECT_TRUE(
        closingNote(named(QStringLiteral("a"))).startsWith(QStringLiteral("The first visit")));
}

TEST(EditorRules, IntervalChoicesKeepTheCurrentValueSelectable)
{
    // 60 is one of the three standard choices. 45 is not, so it is appended as a fourth entry and
    // stays selectable. 0 and 1 are appended the same way, and 1 takes the singular "minute".
    EXPECT_EQ(intervalChoices(60).size(), 3);
    const auto odd = intervalChoices(45);
    ASSERT_EQ(odd.size(), 4);
    EXPECT_EQ(odd[3].title, QStringLiteral("Every 45 minutes"));
    EXPECT_EQ(odd[3].minutes, 45);
    EXPECT_EQ(intervalChoices(0).back().title, QStringLiteral("Every 0 minutes"));
    EXPECT_EQ(intervalChoices(1).back().title, QStringLiteral("Every 1 minute"));
    EXPECT_EQ(intervalText(1), QStringLiteral("Every 1 minute"));
}

TEST(EditorRules, CategoryTags)
{
    // An unset category reads as an empty tag, and setting the empty tag clears the category back
    // to unset.
    Reminder r = named(QStringLiteral("a"));
    EXPECT_EQ(categoryTag(r), QString());
    setCategoryTag(r, QStringLiteral("health"));
    EXPECT_EQ(r.category, ReminderCategory::health);
    EXPECT_EQ(categoryTag(r), QStringLiteral("health"));
    setCategoryTag(r, QString());
    EXPECT_FALSE(r.category);
}

TEST(EditorRules, DayButtonsKeepTheListSorted)
{
    // Unset days count as all seven, so toggling Monday (2) first fills in the full list and then
    // removes it, leaving 1, 3…7.
    Reminder r = named(QStringLiteral("a"), QStringLiteral("clock"));
    EXPECT_TRUE(daySelected(r, 2));
    toggleDay(r, 2); // unset means every day: tapping M removes Monday
    EXPECT_EQ(r.weekdays, (QList<qint64> { 1, 3, 4, 5, 6, 7 }));

    r.weekdays = QList<qint64> { 1, 7 };
    toggleDay(r, 4);
    // A toggled-in day is inserted in sorted order, not appended: {1, 7} plus 4 gives {1, 4, 7}.
    EXPECT_EQ(r.weekdays, (QList<qint64> { 1, 4, 7 }));

    r.weekdays = QList<qint64> { 3, 3, 1 };
    toggleDay(r, 3); // every occurrence goes
    EXPECT_EQ(r.weekdays, QList<qint64> { 1 });
    toggleDay(r, 1);
    // Removing the last day leaves an empty, present list, and a clock reminder with empty days
    // fails validation.
    ASSERT_TRUE(r.weekdays); // empty, not unset
    EXPECT_TRUE(r.weekdays->isEmpty());
    EXPECT_TRUE(invalid(r));

    selectWeekdays(r);
    // Days are numbered 1–7 with 2 as Monday, so the weekday preset is Monday to Friday (2–6).
    EXPECT_EQ(r.weekdays, (QList<qint64> { 2, 3, 4, 5, 6 }));
    EXPECT_FALSE(invalid(r));
    selectEveryDay(r);
    EXPECT_EQ(r.weekdays, (QList<qint64> { 1, 2, 3, 4, 5, 6, 7 }));
}

TEST(EditorRules, MonthDayShowsOneWhenUnsetAndStoredValuesAsTheyAre)
{
    Reminder r = named(QStringLiteral("a"), QStringLiteral("monthly"));
    // An unset month day reads as 1; a stored 40 is returned unclamped.
    EXPECT_EQ(monthDay(r), 1);
    r.monthDay = 40;
    EXPECT_EQ(monthDay(r), 40);
    EXPECT_EQ(monthDayText(2), QStringLiteral("Day of month: 2"));
}

TEST(EditorState, UpdatePublishesEachChange)
{
    // Each update() call applies the edit and emits changed exactly once.
    EditorState state(named(QStringLiteral("a")));
    QSignalSpy spy(&state, &EditorState::changed);
    state.update([](Reminder &r) { r.title = QStringLiteral("b"); });
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(state.reminder().title, QStringLiteral("b"));
}

TEST(EditorRules, ReactionMenuGroupsTheCatalogueAndAPickClearsTheSound)
{
    const auto menu = reactionMenu();
    // Six groups, in catalogue order from Caring to Special Occasions. Each listed reaction's
    // browsingCategory must match its group, and the number listed must equal the display order's
    // size.
    ASSERT_EQ(menu.size(), 6);
    EXPECT_EQ(menu[0].category, QStringLiteral("Caring"));
    EXPECT_EQ(menu[5].category, QStringLiteral("Special Occasions"));
    qsizetype listed = 0;
    for (const auto &group : menu) {
        listed += group.reactions.size();
        for (const auto &reaction : group.reactions)
            EXPECT_EQ(reaction.browsingCategory(), group.category);
    }
    EXPECT_EQ(listed, CharacterReaction::displayOrder().size());
    EXPECT_EQ(menu[0].reactions.first().id, QStringLiteral("water"));

    Reminder r = named(QStringLiteral("a"));
    r.builtInID = QStringLiteral("stretch");
    r.reactionID = QStringLiteral("no-such-reaction");
    // An unknown reactionID falls back to builtInID. Without one, it falls back to the reaction
    // named after the emotion. Neither fallback rewrites reactionID.
    EXPECT_EQ(currentReaction(r).id, QStringLiteral("stretch")); // the key stands in
    r.builtInID.reset();
    r.emotion = Emotion::sleepy;
    EXPECT_EQ(currentReaction(r).id, QStringLiteral("sleepy")); // the emotion's own
    EXPECT_EQ(r.reactionID, QStringLiteral("no-such-reaction")); // kept until a pick

    r.soundID = QStringLiteral("Glass");
    const CharacterReaction &lunch = *CharacterReaction::find(QStringLiteral("lunch"));
    // Picking a reaction stores its id and emotion and clears any sound, so the reaction's own
    // voice is used.
    pickReaction(r, lunch);
    EXPECT_EQ(r.reactionID, QStringLiteral("lunch"));
    EXPECT_EQ(r.emotion, lunch.emotion);
    EXPECT_FALSE(r.soundID);
    EXPECT_EQ(currentReaction(r).id, QStringLiteral("lunch"));
}
