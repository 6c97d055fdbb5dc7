// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

#include "model/document/preferences.h"
#include "model/document/saved_state.h"
#include "model/journal/journal_entry.h"
#include "model/json/json_reader.h"
#include "model/json/json_writer.h"
#include "model/planning/daily_priority.h"
#include "model/reminders/moment.h"
#include "model/reminders/reminder.h"
#include "model/reminders/snooze.h"
#include "model/superpowers/superpower_state.h"
#include "model/wellbeing/idle_break.h"
#include "model/wellbeing/wellbeing_check_in.h"

// Each record's codec names every member twice, once where it reads and once where it
// writes. One row per record lists every member its reader takes, each with a value
// other than its default: read and written again, the record must give back every one
// of them unchanged and leave none unread. A member read but not written, or written
// under another name or in another form, fails its row. A member added to a record
// gets a value in its row.
namespace
{

// Every value differs from its member's default, and the dates carry fractions, so a writer that
// rounds or drops them fails the comparison.
QJsonObject moment()
{
    return { { "id", "6BA7B811-9DAD-11D1-80B4-00C04FD430C8" }, { "title", "Water" },
        { "message", "A few sips" }, { "date", 5.5 }, { "emotion", "amused" },
        { "outcome", "Acknowledged" }, { "outcomeDate", 65.25 }, { "superpowerID", "meal" },
        { "messageKey", "water" }, { "reminderKind", "stretch" }, { "reactionID", "water" },
        { "soundID", "chime" } };
}

QJsonObject reminder()
{
    // weekdays is an array and nextFire a fraction, so the row checks that lists and doubles come
    // back in the JSON form they were read in.
    return { { "id", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8" }, { "title", "Stand-up" },
        { "message", "Notes ready" }, { "symbol", "bell" }, { "minutes", 45 }, { "enabled", false },
        { "nextFire", 100.5 }, { "emotion", "caring" }, { "scheduleKind", "weekly" }, { "hour", 9 },
        { "minute", 30 }, { "weekdays", QJsonArray { 2, 4 } }, { "monthDay", 3 },
        { "reactionID", "work" }, { "soundID", "bell" }, { "builtInID", "standup" },
        { "category", "work" } };
}

QJsonObject preferences()
{
    return { { "name", "Asha" }, { "language", "ml" }, { "emotion", "caring" },
        { "quietEnabled", false }, { "quietStart", 23 }, { "quietEnd", 7 }, { "sound", true },
        { "soundName", "Glass" }, { "vixSoundName", "Vix" }, { "audioMode", "malayalam" },
        { "soundVolume", 0.5 }, { "companionEnabled", false }, { "animateCharacter", false },
        { "reactionID", "fox" } };
}

QJsonObject superpowerSetting()
{
    return { { "enabled", true }, { "hour", 12 }, { "minute", 30 }, { "workMinutes", 50 } };
}

QJsonObject superpowers()
{
    // settings and mealDays are objects keyed by superpower identifier, so map keys are checked as
    // well as values; the one setting is the SuperpowerSetting sample.
    return { { "settings", QJsonObject { { "meal", superpowerSetting() } } },
        { "mealDays", QJsonObject { { "meal", "2026-3-7" } } }, { "batteryWarned", true } };
}

QJsonObject snooze()
{
    // Embeds the Moment sample, so a Snooze passes only if its nested moment also writes every
    // member back.
    return { { "id", "6BA7B812-9DAD-11D1-80B4-00C04FD430C8" }, { "moment", moment() },
        { "due", 900.5 } };
}

QJsonObject priority()
{
    return { { "id", "6BA7B813-9DAD-11D1-80B4-00C04FD430C8" }, { "title", "Report" },
        { "detail", "Numbers first" }, { "day", 86400 }, { "completedAt", 90000.5 },
        { "plannedTime", 88000 } };
}

QJsonObject journalEntry()
{
    return { { "id", "6BA7B814-9DAD-11D1-80B4-00C04FD430C8" }, { "day", 86400 },
        { "text", "A walk by the river." } };
}

QJsonObject checkIn()
{
    return { { "id", "6BA7B815-9DAD-11D1-80B4-00C04FD430C8" }, { "date", 700.5 },
        { "kind", "move" }, { "idleBreakID", "6BA7B816-9DAD-11D1-80B4-00C04FD430C8" } };
}

QJsonObject idleBreak()
{
    return { { "id", "6BA7B816-9DAD-11D1-80B4-00C04FD430C8" }, { "started", 100.5 },
        { "ended", 700.5 }, { "reviewed", true } };
}

QJsonObject document()
{
    // Built from the other samples, so SavedState's row checks each nested record again inside the
    // document as well as its own top-level members.
    return { { "reminders", QJsonArray { reminder() } }, { "moments", QJsonArray { moment() } },
        { "activityHistory", QJsonArray { moment() } }, { "preferences", preferences() },
        { "focusEnd", 2000.5 }, { "focusStarted", 500.5 }, { "focusMinutes", 40 },
        { "pauseUntil", 3000.5 }, { "presenting", true }, { "snoozes", QJsonArray { snooze() } },
        { "completedFocus", 3 }, { "dailyPriorities", QJsonArray { priority() } },
        { "journalEntries", QJsonArray { journalEntry() } },
        { "wellbeingCheckIns", QJsonArray { checkIn() } },
        { "sleepIntervals", QJsonArray { idleBreak() } }, { "sleepStarted", 4000.5 },
        { "idleBreaks", QJsonArray { idleBreak() } }, { "superpowers", superpowers() },
        { "onboardingComplete", true }, { "defaultReminderVersion", 2 } };
}

// One record under test: its name for the failure trace, its sample object, and the
// read-then-write round trip instantiated for its type.
struct Row {
    const char *record;
    QJsonObject sample;
    // The sample read and written again; `unread` says whether members were left unread.
    std::function<QJsonObject(const QByteArray &json, bool &unread, QString &error)> again;
};

template <class T> QJsonObject readAndWrite(const QByteArray &json, bool &unread, QString &error)
{
    // A decode failure ends the round trip with its reason in error and an empty object returned.
    const Result<T> read = JsonReader::decode<T>(json, &T::read);
    if (!read.ok()) {
        error = read.failure().reason;
        return {};
    }
    // Only records with an extras collection can report unread members; for the others unread
    // stays false and the key comparison in the test is the only check.
    if constexpr (requires(const T &record) { record.extras.isEmpty(); })
        unread = !read.value().extras.isEmpty();
    QByteArray out;
    {
        JsonWriter writer(out);
        read.value().write(writer);
        if (writer.failed())
            error = writer.error();
    }
    // If out is not a JSON object, fromJson gives a null document whose object() is empty, so
    // every sampled key then fails its comparison.
    return QJsonDocument::fromJson(out).object();
}

} // namespace

TEST(RecordFields, EveryMemberReadIsWrittenBackUnchanged)
{
    // Each row's function is the readAndWrite instantiation for the record named beside it.
    const Row rows[] = {
        { "Moment", moment(), readAndWrite<Moment> },
        { "Reminder", reminder(), readAndWrite<Reminder> },
        { "Preferences", preferences(), readAndWrite<Preferences> },
        { "SuperpowerSetting", superpowerSetting(), readAndWrite<SuperpowerSetting> },
        { "SuperpowerState", superpowers(), readAndWrite<SuperpowerState> },
        { "Snooze", snooze(), readAndWrite<Snooze> },
        { "DailyPriority", priority(), readAndWrite<DailyPriority> },
        { "JournalEntry", journalEntry(), readAndWrite<JournalEntry> },
        { "WellbeingCheckIn", checkIn(), readAndWrite<WellbeingCheckIn> },
        { "IdleBreak", idleBreak(), readAndWrite<IdleBreak> },
        { "SavedState", document(), readAndWrite<SavedState> },
    };
    for (const Row &row : rows) {
        // Tags every failure below with the record's name, since all rows run inside one test.
        SCOPED_TRACE(row.record);
        bool unread = false;
        QString error;
        const QJsonObject written
            = row.again(QJsonDocument(row.sample).toJson(QJsonDocument::Compact), unread, error);
        // ASSERT returns from the whole test, so a failing row also stops every row after it.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_FALSE(unread) << "a member of the row is not read";
        for (auto it = row.sample.begin(); it != row.sample.end(); ++it)
            EXPECT_EQ(written.value(it.key()), it.value()) << it.key().toStdString();
        // QJsonObject keeps its keys sorted, so this catches extra written members without
        // depending on the order of writing.
        EXPECT_EQ(written.keys(), row.sample.keys());
    }
}
