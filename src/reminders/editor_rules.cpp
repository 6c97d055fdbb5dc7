// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/editor_rules.h"

#include <algorithm>
#include <limits>

#include "model/count_text.h"
#include "model/saturating.h"

namespace EditorRules
{

namespace
{

const QList<qint64> &everyDay()
{
    // The seven weekday numbers in the 1 = Sunday scheme. The list is built once as a
    // function-local static and handed out by reference.
    static const QList<qint64> days { 1, 2, 3, 4, 5, 6, 7 };
    return days;
}

} // namespace

const QStringList &dayLetters()
{
    // Weekday w is letters[w - 1]. The two "S" and the two "T" entries are told apart only by
    // their position.
    static const QStringList letters { QStringLiteral("S"), QStringLiteral("M"),
        QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("T"), QStringLiteral("F"),
        QStringLiteral("S") };
    return letters;
}

const QStringList &dayNames()
{
    static const QStringList names { QStringLiteral("Sunday"), QStringLiteral("Monday"),
        QStringLiteral("Tuesday"), QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
        QStringLiteral("Friday"), QStringLiteral("Saturday") };
    return names;
}

bool invalid(const Reminder &reminder)
{
    // A title of only spaces counts as blank, the same as the trimmed title prepareForSave stores.
    if (reminder.title.trimmed().isEmpty())
        return true;
    // Interval kinds carry no day list. Monthly rules pick a day of the month, so their day list
    // is never checked.
    if (!reminder.isClock() || reminder.isMonthly())
        return false;
    return reminder.selectedDays().isEmpty();
}

QTime time(const Reminder &reminder)
{
    // The calendar is lenient with out-of-range fields: it rolls them into the next
    // hour or day, and only the resulting time of day is shown.
    const qint64 hour = reminder.hour.value_or(13);
    // Each field is clamped to max/120, so hour * 60 + minute cannot overflow. For example, hour
    // 25 and minute 90 give 1590, which folds to 150, or 02:30.
    const qint64 minute = reminder.minute.value_or(0);
    constexpr qint64 kDay = 24 * 60;
    const qint64 limit = std::numeric_limits<qint64>::max() / 120;
    const qint64 total = std::clamp(hour, -limit, limit) * 60 + std::clamp(minute, -limit, limit);
    // C++ % keeps the sign of the dividend, so the day's length is added before the second modulo.
    // For example, hour -1 gives -60, then 1380, which is 23:00.
    const qint64 ofDay = ((total % kDay) + kDay) % kDay;
    return QTime(int(ofDay / 60), int(ofDay % 60));
}

void setTime(Reminder &reminder, QTime time)
{
    // An invalid QTime leaves the stored hour and minute as they were.
    if (!time.isValid())
        return;
    reminder.hour = time.hour();
    reminder.minute = time.minute();
}

QString headerTitle(const Reminder &reminder)
{
    return reminder.isClock() ? QStringLiteral("Custom reminder")
                              : QStringLiteral("Routine reminder");
}

QString closingNote(const Reminder &reminder)
{
    return reminder.isClock()
        ? QStringLiteral("Repeats on your selected days. Quiet hours and pause still apply.")
        : QStringLiteral("The first visit arrives one interval after saving. Quiet hours and "
                         "pause still apply.");
}

const QList<Choice> &repeatChoices()
{
    static const QList<Choice> choices {
        { QStringLiteral("Repeat at an interval"), ScheduleKind::interval },
        { QStringLiteral("Daily / selected days"), ScheduleKind::clock },
        { QStringLiteral("Weekly"), ScheduleKind::weekly },
        { QStringLiteral("Monthly"), ScheduleKind::monthly },
    };
    return choices;
}

std::optional<ScheduleKind> repeatTag(const Reminder &reminder)
{
    // A kind this version does not know yields none instead of being mapped to a known kind. A
    // reminder with no stored kind reads as interval.
    if (reminder.unknownScheduleKind)
        return std::nullopt;
    return reminder.scheduleKind.value_or(ScheduleKind::interval);
}

void setRepeat(Reminder &reminder, ScheduleKind kind, int todayWeekday)
{
    reminder.scheduleKind = kind;
    // Clearing the unknown-kind marker makes repeatTag report the kind just chosen.
    reminder.unknownScheduleKind.reset();
    // The day is seeded only when no day list is stored at all. An existing list, even an empty
    // one, is kept.
    if (kind == ScheduleKind::weekly && !reminder.weekdays)
        reminder.weekdays = QList<qint64> { todayWeekday };
}

QString intervalText(qint64 minutes)
{
    return QStringLiteral("Every ")
        + CountText::count(minutes, QStringLiteral("minute"), QStringLiteral("minutes"));
}

QList<IntervalChoice> intervalChoices(qint64 minutes)
{
    QList<IntervalChoice> choices {
        { QStringLiteral("Every 30 minutes"), 30 },
        { QStringLiteral("Every 1 hour"), 60 },
        { QStringLiteral("Every 2 hours"), 120 },
    };
    // For 45, the list is the three fixed choices followed by "Every 45 minutes". A fixed value is
    // never listed twice.
    if (minutes != 30 && minutes != 60 && minutes != 120)
        choices.append({ intervalText(minutes), minutes });
    return choices;
}

QString categoryTag(const Reminder &reminder)
{
    return reminder.category ? QString(rawValue(*reminder.category)) : QString();
}

void setCategoryTag(Reminder &reminder, const QString &tag)
{
    reminder.category = ReminderCategories::fromRawValue(tag);
}

bool daySelected(const Reminder &reminder, int weekday)
{
    return reminder.selectedDays().contains(weekday);
}

void toggleDay(Reminder &reminder, int weekday)
{
    // removeAll drops every copy of the day. For example, toggling 3 on {2, 4} gives {2, 3, 4}.
    // Toggling the only selected day stores an empty list, which invalid() rejects for daily and
    // weekly rules.
    QList<qint64> days = reminder.selectedDays();
    if (days.contains(weekday))
        days.removeAll(weekday);
    else
        days.append(weekday);
    std::sort(days.begin(), days.end());
    reminder.weekdays = days;
}

void selectEveryDay(Reminder &reminder)
{
    reminder.weekdays = everyDay();
}

void selectWeekdays(Reminder &reminder)
{
    // 2 through 6 are Monday through Friday in the 1 = Sunday scheme.
    reminder.weekdays = QList<qint64> { 2, 3, 4, 5, 6 };
}

qint64 monthDay(const Reminder &reminder)
{
    // With no stored value, the stepper shows its minimum.
    return reminder.monthDay.value_or(1);
}

QString monthDayText(qint64 day)
{
    return QStringLiteral("Day of month: ") + QString::number(day);
}

const CharacterReaction &currentReaction(const Reminder &reminder)
{
    std::optional<KelvoMessage> kind;
    // Without a built-in id, the kind stays none, and resolve goes by the reaction id or the
    // emotion.
    if (reminder.builtInID)
        kind = KelvoMessages::fromRawValue(*reminder.builtInID);
    return CharacterReaction::resolve(kind, reminder.emotion, reminder.reactionID);
}

QList<ReactionGroup> reactionMenu()
{
    QList<ReactionGroup> groups;
    // Every category gets a group, even one with no reactions. Each group keeps displayOrder's
    // order.
    for (const QString &category : CharacterReaction::categories()) {
        ReactionGroup group { category, {} };
        for (const CharacterReaction &reaction : CharacterReaction::displayOrder())
            if (reaction.browsingCategory() == category)
                group.reactions.append(reaction);
        groups.append(group);
    }
    return groups;
}

void pickReaction(Reminder &reminder, const CharacterReaction &reaction)
{
    reminder.reactionID = reaction.id;
    reminder.emotion = reaction.emotion;
    // Any sound chosen for the reminder itself is dropped along with the old reaction.
    reminder.soundID.reset();
}

Reminder prepareForSave(Reminder reminder)
{
    // The reminder is taken by value, so the caller's working copy keeps its untrimmed title.
    reminder.title = reminder.title.trimmed();
    reminder.soundID.reset();
    return reminder;
}

} // namespace EditorRules

EditorState::EditorState(const Reminder &reminder, QObject *parent)
    : QObject(parent)
    , m_reminder(reminder)
{
}
