#include "model/document/saved_state.h"

#include <QSet>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"
#include "model/reminders/schedule.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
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
    if (builtInID == u"water"_s)
        return { u"A little water"_s, u"Drink water"_s };
    if (builtInID == u"stretch"_s)
        return { u"Stretch & reset"_s, u"Stretch and reset"_s };
    if (builtInID == u"eyes"_s)
        return { u"Rest your eyes"_s };
    return {};
}

bool matchesBuiltIn(const Reminder &reminder, const Reminder &builtIn)
{
    return reminder.builtInID == builtIn.builtInID || reminder.title == builtIn.title
        || legacyTitles(*builtIn.builtInID).contains(reminder.title);
}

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

template <class List>
void writeList(JsonWriter &w, QLatin1String key, const List &list, const UnreadRecords &unread)
{
    w.key(key);
    w.beginArray();
    for (const auto &element : list)
        writeRecord(w, element);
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
    const QList<QByteArray> kept = unread.of(key);
    for (const QByteArray &value : kept) {
        w.key(key);
        w.json(value);
    }
    return !kept.isEmpty();
}

void writeInstant(JsonWriter &w, QLatin1String key, const std::optional<Instant> &instant,
    const UnreadRecords &unread)
{
    if (instant || !writeUnreadMember(w, key, unread))
        w.optionalInstant(key, instant);
}

template <class List>
void writeOptionalList(
    JsonWriter &w, QLatin1String key, const std::optional<List> &list, const UnreadRecords &unread)
{
    if (list)
        writeList(w, key, *list, unread);
}
} // namespace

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
    state.onboardingComplete = false;
    state.defaultReminderVersion = kCurrentDefaultReminderVersion;
    return state;
}

void SavedState::addMissingDefaults(Instant now, const Calendar &calendar)
{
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
        defaultReminderVersion = 1;
    }
    if (*defaultReminderVersion <= 1) {
        // The built-in table has no "bitSleepy" reminder, so there is nothing to add.
        defaultReminderVersion = 2;
    }
    if (*defaultReminderVersion == 2) {
        for (Reminder &reminder : reminders) {
            if (reminder.builtInID == u"eyes"_s && !reminder.isClock() && reminder.minutes == 30) {
                reminder.minutes = 120;
                reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
            } else if (reminder.builtInID == u"bitSleepy"_s
                && reminder.scheduleKind == ScheduleKind::clock && reminder.hour == 15
                && reminder.minute == 0 && everyDay(reminder)) {
                reminder.hour = 21;
                reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
            }
        }
        defaultReminderVersion = 3;
    }
}

SavedState SavedState::read(JsonReader &r)
{
    UnreadRecords unread;
    SavedState state {
        .reminders = r.records<Reminder>("reminders"_L1, Reminder::read, unread),
        .moments = r.records<Moment>("moments"_L1, Moment::read, unread),
        .activityHistory = r.optionalRecords<Moment, decltype(&Moment::read), VisitHistory>(
            "activityHistory"_L1, Moment::read, unread),
        .preferences = r.objectOr<Preferences>("preferences"_L1, Preferences::read, unread, {}),
        .focusEnd = r.optionalInstantOr("focusEnd"_L1, unread),
        .focusStarted = r.optionalInstantOr("focusStarted"_L1, unread),
        .focusMinutes = r.integer("focusMinutes"_L1),
        .pauseUntil = r.optionalInstantOr("pauseUntil"_L1, unread),
        .presenting = r.optionalBoolean("presenting"_L1),
        .snoozes = r.records<Snooze>("snoozes"_L1, Snooze::read, unread),
        .completedFocus = r.integerOr("completedFocus"_L1, unread, 0),
        .dailyPriorities
        = r.optionalRecords<DailyPriority>("dailyPriorities"_L1, DailyPriority::read, unread),
        .journalEntries
        = r.optionalRecords<JournalEntry>("journalEntries"_L1, JournalEntry::read, unread),
        .wellbeingCheckIns = r.optionalRecords<WellbeingCheckIn>(
            "wellbeingCheckIns"_L1, WellbeingCheckIn::read, unread),
        .sleepIntervals
        = r.optionalRecords<IdleBreak>("sleepIntervals"_L1, IdleBreak::read, unread),
        .sleepStarted = r.optionalInstantOr("sleepStarted"_L1, unread),
        .idleBreaks = r.optionalRecords<IdleBreak>("idleBreaks"_L1, IdleBreak::read, unread),
        .superpowers
        = r.optionalObjectOr<SuperpowerState>("superpowers"_L1, SuperpowerState::read, unread),
        // Documents from before onboarding existed have no such key: their users are past it.
        .onboardingComplete = r.optionalBoolean("onboardingComplete"_L1).value_or(true),
        .defaultReminderVersion = r.optionalInteger("defaultReminderVersion"_L1),
    };
    state.unread = std::move(unread);
    return state;
}

void SavedState::write(JsonWriter &w) const
{
    w.beginObject(extras);
    writeList(w, "reminders"_L1, reminders, unread);
    writeList(w, "moments"_L1, moments, unread);
    writeOptionalList(w, "activityHistory"_L1, activityHistory, unread);
    // Preferences that did not decode stay as they were until the user sets one.
    if (preferences != Preferences() || !writeUnreadMember(w, "preferences"_L1, unread)) {
        w.key("preferences"_L1);
        preferences.write(w);
    }
    writeInstant(w, "focusEnd"_L1, focusEnd, unread);
    writeInstant(w, "focusStarted"_L1, focusStarted, unread);
    w.key("focusMinutes"_L1);
    w.integer(focusMinutes);
    writeInstant(w, "pauseUntil"_L1, pauseUntil, unread);
    w.optionalBoolean("presenting"_L1, presenting);
    writeList(w, "snoozes"_L1, snoozes, unread);
    if (completedFocus != 0 || !writeUnreadMember(w, "completedFocus"_L1, unread)) {
        w.key("completedFocus"_L1);
        w.integer(completedFocus);
    }
    writeOptionalList(w, "dailyPriorities"_L1, dailyPriorities, unread);
    writeOptionalList(w, "journalEntries"_L1, journalEntries, unread);
    writeOptionalList(w, "wellbeingCheckIns"_L1, wellbeingCheckIns, unread);
    writeOptionalList(w, "sleepIntervals"_L1, sleepIntervals, unread);
    writeInstant(w, "sleepStarted"_L1, sleepStarted, unread);
    writeOptionalList(w, "idleBreaks"_L1, idleBreaks, unread);
    if (superpowers) {
        w.key("superpowers"_L1);
        superpowers->write(w);
    } else {
        writeUnreadMember(w, "superpowers"_L1, unread);
    }
    w.optionalBoolean("onboardingComplete"_L1, onboardingComplete);
    w.optionalInteger("defaultReminderVersion"_L1, defaultReminderVersion);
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
    JsonWriter writer(out, 8192 + 320 * visits);
    write(writer);
    writer.finish();
    if (writer.failed()) {
        out.resize(0);
        return Failure::decoding(writer.error());
    }
    return {};
}

VisitHistory SavedState::visitHistory() const
{
    return activityHistory ? *activityHistory : VisitHistory(moments);
}
