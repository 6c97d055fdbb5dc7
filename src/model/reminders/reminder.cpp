// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/reminder.h"

#include <algorithm>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

bool Reminder::isMonthly() const
{
    // An empty kind compares unequal to monthly, so an interval reminder is not monthly.
    return scheduleKind == ScheduleKind::monthly;
}

bool Reminder::isClock() const
{
    // No kind means interval, so both an empty kind and interval give false. Every other known
    // kind is clock-based.
    return scheduleKind && *scheduleKind != ScheduleKind::interval;
}

QList<qint64> Reminder::selectedDays() const
{
    if (weekdays)
        return *weekdays;
    // Without a stored list, all seven days are selected, 1 Sunday through 7 Saturday.
    return { 1, 2, 3, 4, 5, 6, 7 };
}

QString Reminder::resolvedMessage() const
{
    // A whitespace-only message counts as empty. A non-blank message is returned untrimmed.
    if (!message.trimmed().isEmpty())
        return message;
    // For example, the title "Stretch" gives "A little nudge for stretch. Take a moment for
    // yourself."
    return u"A little nudge for "_s + title.toLower() + u". Take a moment for yourself."_s;
}

QString Reminder::scheduleDescription() const
{
    // An interval reminder shows only its minutes, so 45 gives "Every 45 min".
    if (!isClock())
        return u"Every "_s + QString::number(minutes) + u" min"_s;
    // A missing hour shows as 13 and a missing minute as 00. %02lld pads each to two digits, so
    // hour 9 and minute 5 give "09:05". The casts match the long long that %lld expects.
    const QString time = QString::asprintf("%02lld:%02lld",
        static_cast<long long>(hour.value_or(13)), static_cast<long long>(minute.value_or(0)));
    if (isMonthly())
        return u"Monthly on day "_s + QString::number(monthDay.value_or(1)) + u" at "_s + time;
    const QList<qint64> days = selectedDays();
    // Any seven entries read as every day. The count is checked, not which days they are.
    if (days.size() == 7)
        return u"Every day at "_s + time;
    static const char *const kNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    QList<qint64> sorted = days;
    // A sorted copy makes the stored order irrelevant: {6, 2} gives "Mon, Fri at …".
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (qint64 day : sorted) {
        // Values outside 1 to 7 are skipped, so the name table is never indexed out of range.
        if (day >= 1 && day <= 7)
            names.append(QLatin1String(kNames[day - 1]));
    }
    return names.join(u", "_s) + u" at "_s + time;
}

std::optional<KelvoMessage> Reminder::builtInMessage() const
{
    // builtInID decides only when the message is empty. Otherwise legacy() judges the message
    // text.
    if (message.isEmpty() && builtInID)
        return KelvoMessages::fromRawValue(*builtInID);
    return KelvoMessages::legacy(message);
}

void Reminder::setStoredScheduleKind(const std::optional<QString> &raw)
{
    // A known raw text sets scheduleKind and clears the unknown copy. An unknown one leaves the
    // kind empty, so the reminder acts as interval, and keeps the text. No raw text clears both.
    scheduleKind = raw ? ScheduleKinds::fromRawValue(*raw) : std::nullopt;
    unknownScheduleKind = scheduleKind ? std::nullopt : raw;
}

Reminder Reminder::read(JsonReader &r)
{
    // scheduleKind and unknownScheduleKind start empty because both come from one stored key,
    // which is handled after construction.
    Reminder read {
        .id = r.uuid("id"_L1),
        .title = r.text("title"_L1),
        .message = r.text("message"_L1),
        .symbol = r.text("symbol"_L1),
        .minutes = r.integer("minutes"_L1),
        .enabled = r.boolean("enabled"_L1),
        .nextFire = r.instant("nextFire"_L1),
        .emotion = r.enumeration<Emotion>("emotion"_L1, Emotions::fromRawValue),
        .scheduleKind = std::nullopt, // from the stored text, below
        .hour = r.optionalInteger("hour"_L1),
        .minute = r.optionalInteger("minute"_L1),
        .weekdays = r.optionalIntegerList("weekdays"_L1),
        .monthDay = r.optionalInteger("monthDay"_L1),
        .reactionID = r.optionalText("reactionID"_L1),
        .soundID = r.optionalText("soundID"_L1),
        .builtInID = r.optionalText("builtInID"_L1),
        .category
        = r.optionalEnumeration<ReminderCategory>("category"_L1, ReminderCategories::fromRawValue),
        .unknownScheduleKind = std::nullopt,
    };
    // This runs after the initializer so that both members are set together from the single
    // "scheduleKind" key.
    read.setStoredScheduleKind(r.optionalText("scheduleKind"_L1));
    return read;
}

void Reminder::write(JsonWriter &w) const
{
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("title"_L1);
    w.text(title);
    w.key("message"_L1);
    w.text(message);
    w.key("symbol"_L1);
    w.text(symbol);
    w.key("minutes"_L1);
    w.integer(minutes);
    w.key("enabled"_L1);
    w.boolean(enabled);
    w.key("nextFire"_L1);
    w.instant(nextFire);
    w.key("emotion"_L1);
    w.text(rawValue(emotion));
    // The known kind or the kept unknown text goes under the same key, so an unknown kind is
    // written back as it was read.
    if (scheduleKind)
        w.optionalEnumeration("scheduleKind"_L1, scheduleKind);
    else
        w.optionalText("scheduleKind"_L1, unknownScheduleKind);
    w.optionalInteger("hour"_L1, hour);
    w.optionalInteger("minute"_L1, minute);
    w.optionalIntegerList("weekdays"_L1, weekdays);
    w.optionalInteger("monthDay"_L1, monthDay);
    w.optionalText("reactionID"_L1, reactionID);
    w.optionalText("soundID"_L1, soundID);
    w.optionalText("builtInID"_L1, builtInID);
    w.optionalEnumeration("category"_L1, category);
    w.endObject();
}
