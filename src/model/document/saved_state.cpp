// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document/saved_state.h"

#include <QSet>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"
#include "model/reminders/schedule.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One row of the built-in table. When `clock` is set, the reminder fires daily at `hour`:`minute`;
// otherwise it repeats every `minutes` and hour and minute stay zero.
struct BuiltIn {
    const char *builtInID;
    const char *title;
    const char *message;
    const char *symbol;
    qint64 minutes;
    Emotion emotion;
    bool clock;
    qint64 hour;
    qint64 minute;
};

// `defaults` returns these in this order. `builtInID` is how `addMissingDefaults` finds each one
// again in a stored document. The three clock rows have an empty message.
constexpr BuiltIn kBuiltIns[] = {
    { "water", "Drink water", "A few sips now. Your next idea can wait a moment.", "drop.fill", 30,
        Emotion::caring, false, 0, 0 },
    { "stretch", "Stretch and reset", "Unclench your shoulders. Stand up and take a little walk.",
        "figure.walk", 90, Emotion::scolding, false, 0, 0 },
    { "eyes", "Rest your eyes", "Look away from your screen and find something in the distance.",
        "eye", 120, Emotion::affectionate, false, 0, 0 },
    { "lunch", "Lunch check-in", "", "fork.knife", 60, Emotion::caring, true, 13, 0 },
    { "dinner", "Dinner check-in", "", "fork.knife", 60, Emotion::caring, true, 20, 0 },
    { "evening", "Enough for today", "", "moon.stars", 60, Emotion::sleepy, true, 21, 30 },
};

// Titles earlier versions gave the built-ins, matched only in documents without a version.
QStringList legacyTitles(const QString &builtInID)
{
    // Both an older and the current title are listed, so a reminder saved under either one still
    // matches.
    if (builtInID == u"water"_s)
        return { u"A little water"_s, u"Drink water"_s };
    if (builtInID == u"stretch"_s)
        return { u"Stretch & reset"_s, u"Stretch and reset"_s };
    if (builtInID == u"eyes"_s)
        return { u"Rest your eyes"_s };
    return {};
}

// A reminder matches by ID, then by current title, then by any legacy title. `builtIn` always
// comes from `defaults`, which sets its ID, so the dereference holds.
bool matchesBuiltIn(const Reminder &reminder, const Reminder &builtIn)
{
    return reminder.builtInID == builtIn.builtInID || reminder.title == builtIn.title
        || legacyTitles(*builtIn.builtInID).contains(reminder.title);
}

// The days are compared as sets, so their order and repeats do not matter: {7,1,2,3,4,5,6,6}
// counts as every day, while any missing day fails.
bool everyDay(const Reminder &reminder)
{
    const QList<qint64> days = reminder.selectedDays();
    return QSet<qint64>(days.begin(), days.end()) == QSet<qint64> { 1, 2, 3, 4, 5, 6, 7 };
}

template <class T> void writeRecord(JsonWriter &w, const T &record)
{
    record.write(w);
}

void writeRecord(JsonWriter &w, const VisitHistory::Entry &visit)
{
    visit.write(w);
}

// The program's records are written first, then the records of this key that did not decode, so
// those stay at the end of the list.
template <class List>
void writeList(JsonWriter &w, QLatin1String key, const List &list, const UnreadRecords &unread)
{
    w.key(key);
    w.beginArray();
    for (const auto &element : list)
        writeRecord(w, element);
    // With nothing unread in the whole document, the per-key lookup is skipped.
    if (unread.count() > 0) {
        for (const QByteArray &record : unread.of(key))
            w.json(record);
    }
    w.endArray();
}

// A member the program has no value of: what the document held is written back as it
// came, the repeats of one given more than once included.
bool writeUnreadMember(JsonWriter &w, QLatin1String key, const UnreadRecords &unread)
{
    if (unread.count() == 0)
        return false;
    const QList<QByteArray> kept = unread.membersNamed(key);
    for (const QByteArray &value : kept) {
        w.key(key);
        w.json(value);
    }
    // Returns true only when something was written, which lets callers fall back to writing their
    // own value.
    return !kept.isEmpty();
}

} // namespace

// Each reminder's `nextFire` is computed from `now`, so the defaults are due at their next firing
// after the moment they are created.
QList<Reminder> SavedState::defaults(Instant now, const Calendar &calendar)
{
    QList<Reminder> result;
    result.reserve(std::size(kBuiltIns));
    for (const BuiltIn &b : kBuiltIns) {
        Reminder reminder;
        reminder.title = QString::fromUtf8(b.title);
        reminder.message = QString::fromUtf8(b.message);
        reminder.symbol = QString::fromUtf8(b.symbol);
        reminder.minutes = b.minutes;
        reminder.emotion = b.emotion;
        reminder.builtInID = QString::fromUtf8(b.builtInID);
        if (b.clock) {
            reminder.scheduleKind = ScheduleKind::clock;
            reminder.hour = b.hour;
            reminder.minute = b.minute;
            // Clock built-ins fire on all seven days.
            reminder.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
        }
        reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
        result.append(reminder);
    }
    return result;
}

SavedState SavedState::fresh(Instant now, const Calendar &calendar)
{
    SavedState state;
    state.reminders = defaults(now, calendar);
    // A first run goes through onboarding. `read` instead sets true for documents without the key.
    state.onboardingComplete = false;
    // A fresh document starts at the current version, so `addMissingDefaults` has nothing to
    // migrate.
    state.defaultReminderVersion = kCurrentDefaultReminderVersion;
    return state;
}

// The steps run in order, and each one raises the version, so a document with no version passes 1,
// 2 and 3 in one call. A document at version 3 or above is left untouched.
void SavedState::addMissingDefaults(Instant now, const Calendar &calendar)
{
    // Without a version, the first reminder matching each built-in is tagged with its ID, keeping
    // the user's own edits to it, and any built-in with no match is appended.
    if (!defaultReminderVersion) {
        for (const Reminder &builtIn : defaults(now, calendar)) {
            if (builtIn.builtInID == u"bitSleepy"_s)
                continue;
            auto match = std::find_if(reminders.begin(), reminders.end(),
                [&](const Reminder &r) { return matchesBuiltIn(r, builtIn); });
            if (match != reminders.end())
                match->builtInID = builtIn.builtInID;
            else
                reminders.append(builtIn);
        }
        // Legacy titles are matched only on this path, because every later document carries a
        // version.
        defaultReminderVersion = 1;
    }
    if (*defaultReminderVersion <= 1) {
        // The built-in table has no "bitSleepy" reminder, so there is nothing to add.
        defaultReminderVersion = 2;
    }
    // Values are moved only when they are still the old defaults. An eyes reminder the user set to
    // another interval stays as it is, and `nextFire` is recomputed so the new interval applies at
    // once.
    if (*defaultReminderVersion == 2) {
        for (Reminder &reminder : reminders) {
            if (reminder.builtInID == u"eyes"_s && !reminder.isClock() && reminder.minutes == 30) {
                reminder.minutes = 120;
                reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
            } else if (reminder.builtInID == u"bitSleepy"_s
                && reminder.scheduleKind == ScheduleKind::clock && reminder.hour == 15
                && reminder.minute == 0 && everyDay(reminder)) {
                // A "bitSleepy" reminder still at 15:00 on every day moves to 21:00, and its next
                // firing is recomputed to match.
                reminder.hour = 21;
                reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
            }
        }
        defaultReminderVersion = 3;
    }
}

SavedState SavedState::read(JsonReader &r)
{
    // Every member by one rule (`JsonReader::member`): one that does not read costs only
    // itself, kept as it came, its default standing in, as absent for an optional one.
    UnreadRecords unread;
    // Every member goes through `JsonReader::member` with the one shared `unread`. The member's
    // own reader also receives its key.
    const auto member = [&r, &unread](QLatin1String key, auto standIn, auto read) {
        return r.member(key, unread, std::move(standIn),
            [&read, key](JsonReader &reader) { return read(reader, key); });
    };
    // Wraps a record reader into a list reader. The element type is deduced from what `read`
    // returns.
    const auto records = [&unread](auto read) {
        return [&unread, read](JsonReader &reader, QLatin1String key) {
            return reader.records<std::decay_t<decltype(read(reader))>>(key, read, unread);
        };
    };
    // The same for optional lists, whose absence reads as nullopt rather than as an empty list.
    const auto optionalRecords = [&unread](auto read) {
        return [&unread, read](JsonReader &reader, QLatin1String key) {
            return reader.optionalRecords<std::decay_t<decltype(read(reader))>>(key, read, unread);
        };
    };
    const auto instant
        = [](JsonReader &reader, QLatin1String key) { return reader.optionalInstant(key); };
    const auto integer = [](JsonReader &reader, QLatin1String key) { return reader.integer(key); };
    SavedState state {
        .reminders = member("reminders"_L1, QList<Reminder>(), records(Reminder::read)),
        .moments = member("moments"_L1, QList<Moment>(), records(Moment::read)),
        .activityHistory = member("activityHistory"_L1, std::optional<VisitHistory>(),
            [&unread](JsonReader &reader, QLatin1String key) {
                // The visit history is stored as `Moment` records but is collected into a
                // `VisitHistory`.
                return reader.optionalRecords<Moment, decltype(&Moment::read), VisitHistory>(
                    key, Moment::read, unread);
            }),
        .preferences = member("preferences"_L1, Preferences(),
            [](JsonReader &reader, QLatin1String key) {
                return reader.object<Preferences>(key, Preferences::read);
            }),
        .focusEnd = member("focusEnd"_L1, std::optional<Instant>(), instant),
        .focusStarted = member("focusStarted"_L1, std::optional<Instant>(), instant),
        .focusMinutes = member("focusMinutes"_L1, qint64(25), integer),
        .pauseUntil = member("pauseUntil"_L1, std::optional<Instant>(), instant),
        .presenting = member("presenting"_L1, std::optional<bool>(),
            [](JsonReader &reader, QLatin1String key) { return reader.optionalBoolean(key); }),
        .snoozes = member("snoozes"_L1, QList<Snooze>(), records(Snooze::read)),
        .completedFocus = member("completedFocus"_L1, qint64(0), integer),
        .dailyPriorities = member("dailyPriorities"_L1, std::optional<QList<DailyPriority>>(),
            optionalRecords(DailyPriority::read)),
        .journalEntries = member("journalEntries"_L1, std::optional<QList<JournalEntry>>(),
            optionalRecords(JournalEntry::read)),
        .wellbeingCheckIns = member("wellbeingCheckIns"_L1,
            std::optional<QList<WellbeingCheckIn>>(), optionalRecords(WellbeingCheckIn::read)),
        .sleepIntervals = member("sleepIntervals"_L1, std::optional<QList<IdleBreak>>(),
            optionalRecords(IdleBreak::read)),
        .sleepStarted = member("sleepStarted"_L1, std::optional<Instant>(), instant),
        .idleBreaks = member(
            "idleBreaks"_L1, std::optional<QList<IdleBreak>>(), optionalRecords(IdleBreak::read)),
        .superpowers = member("superpowers"_L1, std::optional<SuperpowerState>(),
            [](JsonReader &reader, QLatin1String key) {
                return reader.optionalObject<SuperpowerState>(key, SuperpowerState::read);
            }),
        // Documents from before onboarding existed have no such key: their users are past it.
        .onboardingComplete = member("onboardingComplete"_L1, std::optional<bool>(true),
            [](JsonReader &reader, QLatin1String key) {
                return std::optional<bool>(reader.optionalBoolean(key).value_or(true));
            }),
        .defaultReminderVersion = member("defaultReminderVersion"_L1, std::optional<qint64>(),
            [](JsonReader &reader, QLatin1String key) { return reader.optionalInteger(key); }),
    };
    // `unread` is moved in only after every member is read, because the lambdas above hold
    // references to it until then.
    state.unread = std::move(unread);
    return state;
}

void SavedState::write(JsonWriter &w) const
{
    // A member kept as it came is written back in its place while the program's value is
    // still the one that stood in for it; a list's after the program's list, so a reminder
    // added meanwhile does not cost it.
    const auto kept = [&](QLatin1String key, bool standsIn, auto write) {
        if (!standsIn || !writeUnreadMember(w, key, unread))
            write();
    };
    const auto list = [&](QLatin1String key, const auto &records) {
        // When the program has records, the list is written and then any member kept under the
        // same name. With no records, a kept member takes the list's place, and only when none
        // exists is an empty list written.
        if (!records.isEmpty() || !writeUnreadMember(w, key, unread)) {
            writeList(w, key, records, unread);
            writeUnreadMember(w, key, unread);
        }
    };
    const auto optionalList = [&](QLatin1String key, const auto &records) {
        // An absent optional list writes nothing of its own, only a member kept under its name.
        if (records)
            writeList(w, key, *records, unread);
        writeUnreadMember(w, key, unread);
    };
    const auto instant = [&](QLatin1String key, const std::optional<Instant> &value) {
        // An absent instant is what stood in for one that did not read.
        kept(key, !value, [&] { w.optionalInstant(key, value); });
    };
    w.beginObject(extras);
    list("reminders"_L1, reminders);
    list("moments"_L1, moments);
    optionalList("activityHistory"_L1, activityHistory);
    // Preferences that did not decode stay as they were until the user sets one.
    kept("preferences"_L1, preferences == Preferences(), [&] {
        w.key("preferences"_L1);
        preferences.write(w);
    });
    instant("focusEnd"_L1, focusEnd);
    instant("focusStarted"_L1, focusStarted);
    kept("focusMinutes"_L1, focusMinutes == 25, [&] {
        w.key("focusMinutes"_L1);
        w.integer(focusMinutes);
    });
    instant("pauseUntil"_L1, pauseUntil);
    kept("presenting"_L1, !presenting, [&] { w.optionalBoolean("presenting"_L1, presenting); });
    list("snoozes"_L1, snoozes);
    kept("completedFocus"_L1, completedFocus == 0, [&] {
        w.key("completedFocus"_L1);
        w.integer(completedFocus);
    });
    optionalList("dailyPriorities"_L1, dailyPriorities);
    optionalList("journalEntries"_L1, journalEntries);
    optionalList("wellbeingCheckIns"_L1, wellbeingCheckIns);
    optionalList("sleepIntervals"_L1, sleepIntervals);
    instant("sleepStarted"_L1, sleepStarted);
    optionalList("idleBreaks"_L1, idleBreaks);
    kept("superpowers"_L1, !superpowers, [&] {
        // `kept` also calls this when superpowers are absent and nothing was kept, and this guard
        // leaves the member out then.
        if (!superpowers)
            return;
        w.key("superpowers"_L1);
        superpowers->write(w);
    });
    kept("onboardingComplete"_L1, onboardingComplete == true,
        [&] { w.optionalBoolean("onboardingComplete"_L1, onboardingComplete); });
    kept("defaultReminderVersion"_L1, !defaultReminderVersion,
        [&] { w.optionalInteger("defaultReminderVersion"_L1, defaultReminderVersion); });
    w.endObject();
}

Result<SavedState> SavedState::decode(const QByteArray &json)
{
    return JsonReader::decode<SavedState>(json, SavedState::read);
}

Result<QByteArray> SavedState::encode() const
{
    QByteArray out;
    if (Result<void> encoded = encodeInto(out); !encoded.ok())
        return encoded.failure();
    return out;
}

Result<void> SavedState::encodeInto(QByteArray &out) const
{
    // Visit records dominate a large document; a good first size avoids regrowing.
    const qsizetype visits = moments.size() + (activityHistory ? activityHistory->size() : 0);
    // For example, 100 visits give 8192 + 320 × 100 = 40192 bytes reserved before writing.
    JsonWriter writer(out, 8192 + 320 * visits);
    write(writer);
    writer.finish();
    if (writer.failed()) {
        // On failure the buffer is emptied, which keeps the promise that `out` holds nothing.
        out.resize(0);
        return Failure::decoding(writer.error());
    }
    return {};
}

bool SavedState::knows(const QString &name)
{
    // These twenty names are exactly the top-level members that `read` and `write` handle. A
    // member added there must be added here as well.
    static const QSet<QString> kNames = { u"reminders"_s, u"moments"_s, u"activityHistory"_s,
        u"preferences"_s, u"focusEnd"_s, u"focusStarted"_s, u"focusMinutes"_s, u"pauseUntil"_s,
        u"presenting"_s, u"snoozes"_s, u"completedFocus"_s, u"dailyPriorities"_s,
        u"journalEntries"_s, u"wellbeingCheckIns"_s, u"sleepIntervals"_s, u"sleepStarted"_s,
        u"idleBreaks"_s, u"superpowers"_s, u"onboardingComplete"_s, u"defaultReminderVersion"_s };
    return kNames.contains(name);
}

VisitHistory SavedState::visitHistory() const
{
    // When `activityHistory` is absent, a history is built from `moments`, which are likewise kept
    // newest first.
    return activityHistory ? *activityHistory : VisitHistory(moments);
}
