// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "model/document/saved_state.h"
#include "model/reminders/schedule.h"
#include "printers.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Tuesday 2025-06-10 10:00 in Berlin.
Instant now()
{
    // Every expected fire time in this file is measured from this instant.
    return *berlin().date(2025, 6, 10, 10, 0);
}

// A minimal stored interval reminder; nextFire is set to Instant {1} as a marker, so a check can
// tell whether migration rescheduled it.
Reminder storedReminder(
    const QString &title, std::optional<QString> builtInID = std::nullopt, qint64 minutes = 60)
{
    Reminder r;
    r.title = title;
    r.builtInID = std::move(builtInID);
    r.minutes = minutes;
    r.nextFire = Instant { 1 };
    return r;
}

// A reminder with builtInID bitSleepy on a schedule of the given stored kind, used to find which
// times and weekday lists migration moves to 21:00.
Reminder sleepyClock(qint64 hour, qint64 minute, std::optional<QList<qint64>> weekdays,
    const QString &kind = u"clock"_s)
{
    Reminder r = storedReminder(u"Sleepy"_s, u"bitSleepy"_s);
    r.setStoredScheduleKind(kind);
    r.hour = hour;
    r.minute = minute;
    r.weekdays = std::move(weekdays);
    return r;
}

// Flattens each reminder to title|builtInID|minutes|hour, with "-" for no id and -1 for no hour,
// so whole lists compare as strings.
QStringList describe(const QList<Reminder> &reminders)
{
    QStringList out;
    for (const Reminder &r : reminders)
        out << r.title + u"|"_s + r.builtInID.value_or(u"-"_s) + u"|"_s + QString::number(r.minutes)
                + u"|"_s + QString::number(r.hour.value_or(-1));
    return out;
}

// The six built-ins in the order a fresh document holds them; interval ones show -1 for hour,
// clock ones their hour.
const QStringList kBuiltInRows {
    u"Drink water|water|30|-1"_s,
    u"Stretch and reset|stretch|90|-1"_s,
    u"Rest your eyes|eyes|120|-1"_s,
    u"Lunch check-in|lunch|60|13"_s,
    u"Dinner check-in|dinner|60|20"_s,
    u"Enough for today|evening|60|21"_s,
};
} // namespace

TEST(FirstRun, FreshDocumentHoldsTheBuiltInsDueFromNow)
{
    const SavedState state = SavedState::fresh(now(), berlin());
    EXPECT_EQ(describe(state.reminders), kBuiltInRows);
    // The first three are intervals: 30, 90 and 120 minutes after 10:00 give delays of 1800, 5400
    // and 7200 seconds.
    const double expectedDelays[] = { 1800, 5400, 7200 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(state.reminders[i].nextFire - now(), expectedDelays[i]);
    EXPECT_EQ(state.reminders[3].nextFire, *berlin().date(2025, 6, 10, 13, 0));
    EXPECT_EQ(state.reminders[4].nextFire, *berlin().date(2025, 6, 10, 20, 0));
    // Hour 21 in the table but fires at 21:30, so this built-in's minute is 30.
    EXPECT_EQ(state.reminders[5].nextFire, *berlin().date(2025, 6, 10, 21, 30));
    EXPECT_EQ(state.reminders[5].emotion, Emotion::sleepy);
    // A built-in keeps an empty message; its text comes from builtInMessage(), chosen by its id.
    EXPECT_TRUE(state.reminders[3].message.isEmpty());
    EXPECT_EQ(state.reminders[0].builtInMessage(), KelvoMessage::water);
    EXPECT_EQ(state.reminders[3].builtInMessage(), KelvoMessage::lunch);
    EXPECT_EQ(state.onboardingComplete, false);
    // A fresh document is stamped with version 3, the version at which migration changes nothing.
    EXPECT_EQ(state.defaultReminderVersion, 3);
    EXPECT_EQ(state.focusMinutes, 25);
}

TEST(FirstRun, MigrationOfTheBuiltIns)
{
    struct Case {
        const char *name;
        std::optional<qint64> version;
        QList<Reminder> reminders;
        QStringList expected;
        std::function<void(const QList<Reminder> &)> check;
    };
    // When a stored "A little water" is matched to the water built-in, it keeps its title and 45
    // minutes and takes the first slot.
    QStringList withWaterFirst = kBuiltInRows;
    withWaterFirst[0] = u"A little water|water|45|-1"_s;
    // Rules shown here: with no version, stored titles match built-ins and missing built-ins are
    // appended; with a version of 2 or less, including 0 and negatives, nothing is matched or
    // appended, but a 30-minute eyes interval becomes 120, and a bitSleepy clock at exactly 15:00
    // every day or without weekdays moves to 21:00; a version of 3 or more changes nothing.
    const Case cases[] = {
        { "no version, no reminders", std::nullopt, {}, kBuiltInRows, {} },
        { "legacy title keeps the user's reminder", std::nullopt,
            { storedReminder(u"A little water"_s, std::nullopt, 45) }, withWaterFirst,
            [](const QList<Reminder> &r) { EXPECT_EQ(r[0].nextFire, Instant { 1 }); } },
        { "list order decides between title and id", std::nullopt,
            { storedReminder(u"Drink water"_s), storedReminder(u"Mine"_s, u"water"_s) },
            QStringList { u"Drink water|water|60|-1"_s, u"Mine|water|60|-1"_s }
                + kBuiltInRows.mid(1),
            {} },
        { "title match without a version", std::nullopt, { storedReminder(u"Lunch check-in"_s) },
            QStringList { u"Lunch check-in|lunch|60|-1"_s } + kBuiltInRows.mid(0, 3)
                + kBuiltInRows.mid(4),
            {} },
        { "no title match with a version", 2, { storedReminder(u"Lunch check-in"_s) },
            { u"Lunch check-in|-|60|-1"_s }, {} },
        { "eyes at 30 minutes becomes 120", 2, { storedReminder(u"Eyes"_s, u"eyes"_s, 30) },
            { u"Eyes|eyes|120|-1"_s },
            [](const QList<Reminder> &r) { EXPECT_EQ(r[0].nextFire - now(), 7200); } },
        { "eyes at 45 minutes stays", 2, { storedReminder(u"Eyes"_s, u"eyes"_s, 45) },
            { u"Eyes|eyes|45|-1"_s },
            [](const QList<Reminder> &r) { EXPECT_EQ(r[0].nextFire, Instant { 1 }); } },
        { "eyes clock at 30 stays", 2, { [] {
             // On a clock schedule, 30 minutes is not the interval that gets raised, so the eyes
             // change skips it.
             Reminder r = storedReminder(u"Eyes"_s, u"eyes"_s, 30);
             r.scheduleKind = ScheduleKind::clock;
             return r;
         }() },
            { u"Eyes|eyes|30|-1"_s }, {} },
        { "sleepy at 15:00 every day moves to 21:00", 2,
            { sleepyClock(15, 0, QList<qint64> { 7, 1, 2, 3, 4, 5, 6, 6 }) },
            { u"Sleepy|bitSleepy|60|21"_s },
            [](const QList<Reminder> &r) {
                // Moved to 21:00 and rescheduled to 21:00 today, since now is 10:00; the weekday
                // list with 6 twice still covers all seven days.
                EXPECT_EQ(r[0].nextFire, *berlin().date(2025, 6, 10, 21, 0));
            } },
        { "sleepy without weekdays moves too", 1, { sleepyClock(15, 0, std::nullopt) },
            { u"Sleepy|bitSleepy|60|21"_s }, {} },
        { "sleepy on weekdays only stays", 2,
            { sleepyClock(15, 0, QList<qint64> { 2, 3, 4, 5, 6 }) },
            { u"Sleepy|bitSleepy|60|15"_s }, {} },
        { "sleepy at 15:05 stays", 2, { sleepyClock(15, 5, std::nullopt) },
            { u"Sleepy|bitSleepy|60|15"_s }, {} },
        { "sleepy weekly stays", 2, { sleepyClock(15, 0, std::nullopt, u"weekly"_s) },
            { u"Sleepy|bitSleepy|60|15"_s }, {} },
        { "version 0 skips title matching", 0,
            { storedReminder(u"Drink water"_s), storedReminder(u"Eyes"_s, u"eyes"_s, 30) },
            { u"Drink water|-|60|-1"_s, u"Eyes|eyes|120|-1"_s }, {} },
        { "version -1 likewise", -1, { storedReminder(u"Eyes"_s, u"eyes"_s, 30) },
            { u"Eyes|eyes|120|-1"_s }, {} },
        { "version 3 changes nothing", 3, { storedReminder(u"Eyes"_s, u"eyes"_s, 30) },
            { u"Eyes|eyes|30|-1"_s }, {} },
        { "version 99 changes nothing", 99, {}, {}, {} },
    };
    for (const Case &c : cases) {
        SavedState state;
        state.reminders = c.reminders;
        state.defaultReminderVersion = c.version;
        // Runs the migration for the stored version at the fixed now in Berlin.
        state.addMissingDefaults(now(), berlin());
        EXPECT_EQ(describe(state.reminders), c.expected) << c.name;
        // Migration raises the version to 3 but never lowers it, so 99 stays 99.
        const qint64 expectedVersion = c.version && *c.version > 3 ? *c.version : 3;
        EXPECT_EQ(state.defaultReminderVersion, expectedVersion) << c.name;
        if (c.check)
            c.check(state.reminders);
    }
}
