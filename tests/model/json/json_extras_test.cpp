// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>

#include <gtest/gtest.h>

#include "model/document/saved_state.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// A document the program wrote with one record in every list and every object present.
QByteArray writtenDocument()
{
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    SavedState state = SavedState::fresh(Instant { 700000000 }, utc);
    state.reminders.resize(1);
    Moment visit;
    visit.id = QUuid(u"{00000000-0000-0000-0000-0000000000A1}"_s);
    visit.title = u"Water"_s;
    state.moments = { visit };
    state.activityHistory = QList<Moment> { visit };
    Snooze snooze;
    snooze.moment = visit;
    snooze.due = Instant { 5 };
    state.snoozes = { snooze };
    DailyPriority priority;
    priority.title = u"Plan"_s;
    state.dailyPriorities = QList<DailyPriority> { priority };
    JournalEntry entry;
    entry.text = u"Dear diary"_s;
    state.journalEntries = QList<JournalEntry> { entry };
    state.wellbeingCheckIns = QList<WellbeingCheckIn> { WellbeingCheckIn {} };
    state.sleepIntervals = QList<IdleBreak> { IdleBreak {} };
    state.idleBreaks = QList<IdleBreak> { IdleBreak {} };
    SuperpowerState powers;
    powers.settings.insert(u"break"_s, SuperpowerSetting {});
    state.superpowers = powers;
    state.preferences.soundVolume = 0.25;
    return state.encode().value();
}

// Puts `member` into the document's text just before the first `anchor` after `after`.
void insertBefore(
    QByteArray &json, const QByteArray &after, const QByteArray &anchor, const QByteArray &member)
{
    const qsizetype from = json.indexOf(after);
    ASSERT_GE(from, 0) << after.constData();
    const qsizetype at = json.indexOf(anchor, from);
    ASSERT_GE(at, 0) << anchor.constData();
    json.insert(at, member);
}

struct Unknown {
    const char *where;
    QByteArray after; // the text the member goes after
    QByteArray anchor;
    QByteArray member;
};

const Unknown kUnknowns[] = {
    { "top level, first", "{", "\"reminders\"", R"("futureFeature":{"a":[1,2.50,"\u00e9"]},)" },
    { "top level, middle", "", ",\"focusMinutes\"", R"(,"layout":"wide")" },
    { "top level, last", "\"defaultReminderVersion\"", "}", R"(,"z":null)" },
    { "reminder", "\"reminders\":[{", "\"title\"", R"("colour":"red",)" },
    { "reminder, last", "\"reminders\":[{", "}", R"(,"tags":["a","b"])" },
    { "visit", "\"moments\":[{", "\"date\"", R"("mood":"bright",)" },
    { "history visit", "\"activityHistory\":[{", "\"outcome\"", R"("mood":-1e3,)" },
    { "preferences", "\"preferences\":{", "\"soundVolume\"", R"("newPref":true,)" },
    { "snooze", "\"snoozes\":[{", "\"due\"", R"("by":"me",)" },
    { "visit in a snooze", "\"snoozes\":[{", "\"title\"", R"("mood":"sleepy",)" },
    { "priority", "\"dailyPriorities\":[{", "\"day\"", R"("colour":"blue",)" },
    { "journal entry", "\"journalEntries\":[{", "}", R"(,"mood":{"score":3})" },
    { "check-in", "\"wellbeingCheckIns\":[{", "\"kind\"", R"("note":"",)" },
    { "sleep", "\"sleepIntervals\":[{", "\"ended\"", R"("quality":0.5,)" },
    { "idle break", "\"idleBreaks\":[{", "\"reviewed\"", R"("source":"x11",)" },
    { "superpowers", "\"superpowers\":{", "\"batteryWarned\"", R"("newPower":{},)" },
    { "superpower setting", "\"break\":{", "\"hour\"", R"("days":[1,7],)" },
    { "escaped name", "\"preferences\":{", "\"name\"", R"("n\u00e4me\"":"x",)" },
    // Values the tree cannot read are still kept as they came.
    { "reminder, nested too deeply", "\"reminders\":[{", "\"title\"",
        "\"deep\":" + QByteArray(300, '[') + R"({"a":"b"})" + QByteArray(300, ']') + "," },
    { "visit, a number beyond a double", "\"moments\":[{", "\"date\"", R"("huge":1e400,)" },
    { "journal entry, a text not UTF-8", "\"journalEntries\":[{", "}", ",\"raw\":\"\xFF\xFE\"" },
};

} // namespace

// Every member the program does not know, at every level, comes back from a load and a
// save byte for byte and in its place; what the program knows is written as before.
TEST(JsonExtras, UnknownMembersAtEveryLevelSurviveALoadAndASave)
{
    const QByteArray written = writtenDocument();
    for (const Unknown &unknown : kUnknowns) {
        QByteArray json = written;
        insertBefore(json, unknown.after, unknown.anchor, unknown.member);
        const Result<SavedState> state = SavedState::decode(json);
        ASSERT_TRUE(state.ok()) << unknown.where << ": " << state.failure().reason.toStdString();
        EXPECT_EQ(state->unread.count(), 0) << unknown.where;
        EXPECT_EQ(state->encode().value(), json) << unknown.where;
    }
    // All at once.
    QByteArray json = written;
    for (const Unknown &unknown : kUnknowns)
        insertBefore(json, unknown.after, unknown.anchor, unknown.member);
    const Result<SavedState> state = SavedState::decode(json);
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state->encode().value(), json);
}

// Edits of the records keep their unknown members with them; one that came before a
// member the program no longer writes goes to the end of its object.
TEST(JsonExtras, EditsKeepTheUnknownMembersOfTheirRecord)
{
    QByteArray json = writtenDocument();
    insertBefore(json, "\"reminders\":[{", "\"title\"", R"("colour":"red",)");
    insertBefore(json, "\"preferences\":{", "\"soundVolume\"", R"("newPref":[true],)");
    insertBefore(json, "{", "\"reminders\"", R"("futureFeature":1,)");
    Result<SavedState> state = SavedState::decode(json);
    ASSERT_TRUE(state.ok());

    Reminder added;
    added.title = u"New"_s;
    state->reminders.prepend(added);
    state->reminders[1].title = u"Renamed"_s;
    state->preferences.soundVolume.reset();
    state->preferences.name = u"Ann"_s;
    const QByteArray saved = state->encode().value();

    EXPECT_TRUE(saved.startsWith(R"({"futureFeature":1,"reminders":[)")) << saved.constData();
    EXPECT_FALSE(saved.contains(R"("colour":"red","title":"New")")) << saved.constData();
    EXPECT_TRUE(saved.contains(R"("colour":"red","title":"Renamed")")) << saved.constData();
    EXPECT_TRUE(saved.contains(R"("name":"Ann")")) << saved.constData();
    EXPECT_TRUE(saved.contains(R"("companionEnabled":true,"newPref":[true]})"))
        << saved.constData();
    EXPECT_EQ(saved.count("\"newPref\""), 1);
}

// Space between the tokens of an unknown value is left out; its texts and numbers keep
// their bytes.
TEST(JsonExtras, UnknownValuesAreWrittenCompactWithTheirTokensAsTheyCame)
{
    QByteArray json = writtenDocument();
    insertBefore(json, "{", "\"reminders\"",
        "\"later\" : {\n  \"list\" : [ 1.0 , 2E5 ,\t\"\\u0041\" ],\n  \"empty\" : { }\n},");
    const Result<SavedState> state = SavedState::decode(json);
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state->encode().value().startsWith(
        R"({"later":{"list":[1.0,2E5,"\u0041"],"empty":{}},"reminders":)"));
}

// A name the program reads given twice never costs the other value: a record's repeat
// leaves the record unread and kept whole, a list's repeat adds its records, and a
// repeat outside any record keeps every value of that member, its default standing in.
TEST(JsonExtras, ARepeatOfAKnownNameLosesNothing)
{
    struct Case {
        const char *name;
        QByteArray after; // the text the repeat goes after
        QByteArray anchor;
        QByteArray repeat;
        int reminders; // that load; -1: the document fails
        QString unreadIn; // where the record kept whole was
        QByteArray kept; // what a save writes of the repeat
        int unread = 1; // records kept whole
    };
    const Case cases[] = {
        { "a reminder's title", "\"reminders\":[{", "}", R"(,"title":"Second")", 0, u"reminders"_s,
            R"("title":"Second")" },
        { "a visit's member", "\"moments\":[{", "}", R"(,"title":"Other")", 1, u"moments"_s,
            R"("title":"Other")" },
        { "a member of the preferences", "\"preferences\":{", "}", R"(,"name":"Other")", 1,
            u"preferences"_s, R"("name":"Other")" },
        { "a key of the superpowers' settings", "\"settings\":{", "\"break\"",
            R"("break":{"enabled":true,"hour":9,"minute":0,"workMinutes":50},)", 1,
            u"superpowers"_s, R"("break":{"enabled":true,"hour":9,)" },
        { "the list of reminders", "", ",\"moments\"",
            R"(,"reminders":[{"title":"Theirs","message":"","symbol":"cup","minutes":5,)"
            R"("enabled":true,"nextFire":0,"emotion":"caring",)"
            R"("id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}])",
            2, {}, R"("title":"Theirs")" },
        { "a list of the visits that is no list", "", ",\"focusMinutes\"", R"(,"moments":7)", 1,
            u"moments"_s, ",7]" },
        { "the preferences, the user's data around them", "", ",\"focusMinutes\"",
            R"(,"preferences":{"name":"Other"})", 1, u"preferences"_s,
            R"(,"preferences":{"name":"Other"},"focusMinutes")", 2 },
        { "the pause outside any record, null once", "", ",\"focusMinutes\"",
            R"(,"pauseUntil":null,"x":1,"pauseUntil":5)", 1, u"pauseUntil"_s, R"("pauseUntil":5)",
            2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray json = writtenDocument();
        insertBefore(json, c.after, c.anchor, c.repeat);
        const Result<SavedState> state = SavedState::decode(json);
        if (c.reminders < 0) {
            ASSERT_FALSE(state.ok());
            EXPECT_TRUE(state.failure().reason.contains(u"given more than once"_s))
                << state.failure().reason.toStdString();
            continue;
        }
        ASSERT_TRUE(state.ok()) << state.failure().reason.toStdString();
        EXPECT_EQ(state->reminders.size(), c.reminders);
        if (c.unreadIn.isEmpty()) {
            EXPECT_EQ(state->unread.count(), 0);
        } else {
            ASSERT_EQ(state->unread.count(), c.unread);
            for (const UnreadRecords::Record &record : state->unread.records()) {
                EXPECT_EQ(record.list, c.unreadIn);
                EXPECT_TRUE(record.why.contains(u"given"_s)) << record.why.toStdString();
            }
        }
        // Saved and read again, everything is still there, and stays so.
        const QByteArray saved = state->encode().value();
        EXPECT_TRUE(saved.contains(c.kept)) << saved.constData();
        const Result<SavedState> again = SavedState::decode(saved);
        ASSERT_TRUE(again.ok()) << again.failure().reason.toStdString();
        EXPECT_EQ(*again->encode(), saved);
    }
}
