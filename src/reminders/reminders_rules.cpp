// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/reminders_rules.h"

#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <vector>

#include "model/count_text.h"
#include "model/document/saved_state.h"
#include "model/reminders/schedule.h"
#include "model/saturating.h"
#include "model/time/date_text.h"
#include "model/time/day_span.h"
#include "ui/theme/theme.h"

namespace RemindersRules
{

namespace
{

// The separator between a schedule's days and its time, with its spaces, so callers only
// concatenate.
QString middleDot()
{
    return QStringLiteral(" \u00B7 ");
}

} // namespace

// Weekdays run from 1 (Sunday) to 7 (Saturday), so 2 gives "Mon". Any number outside that range
// gives an empty string, so the list's at() is never reached with a bad index.
QString shortDayName(qint64 weekday)
{
    static const QStringList names { QStringLiteral("Sun"), QStringLiteral("Mon"),
        QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
        QStringLiteral("Sat") };
    if (weekday < 1 || weekday > 7)
        return {};
    return names.at(weekday - 1);
}

// Together with custom() this splits the document's reminders into two lists with no overlap: both
// test whether the same optional is engaged, one negated.
QList<Reminder> defaults(const SavedState &data)
{
    QList<Reminder> result;
    for (const Reminder &reminder : data.reminders)
        if (reminder.builtInID)
            result.append(reminder);
    return result;
}

QList<Reminder> custom(const SavedState &data)
{
    QList<Reminder> result;
    for (const Reminder &reminder : data.reminders)
        if (!reminder.builtInID)
            result.append(reminder);
    return result;
}

QList<qsizetype> positions(const SavedState &data, bool builtIn)
{
    QList<qsizetype> result;
    for (qsizetype i = 0; i < data.reminders.size(); ++i)
        if (data.reminders[i].builtInID.has_value() == builtIn)
            result.append(i);
    return result;
}

QList<Moment> visits(const SavedState &data, Instant now, const Calendar &calendar)
{
    QList<Moment> result;
    // DaySpan::of may give no span for now. The loop then falls back to the calendar's same-day
    // test, so today's visits are still found.
    const std::optional<DaySpan> today = DaySpan::of(now, calendar);
    for (const VisitHistory::Entry visit : data.visitHistory()) {
        // A focus completion carries its kind as the message key only; it is not a
        // reminder visit, whichever field names it.
        if (visit.kind() == KelvoMessage::focus)
            continue;
        if (today ? today->contains(visit.date()) : calendar.isSameDay(visit.date(), now))
            result.append(visit.moment());
    }
    return result;
}

// Only the acknowledged outcome counts; other outcomes count as visits but not as completions. For
// example, 5 visits with 3 acknowledged gives 3.
int completed(const QList<Moment> &visits)
{
    return int(std::count_if(visits.begin(), visits.end(),
        [](const Moment &moment) { return moment.outcome == Outcome::acknowledged(); }));
}

QList<Reminder> upcoming(
    const SavedState &data, Instant now, const Calendar &calendar, std::optional<qsizetype> atMost)
{
    // Sorted by reference: with thousands due today, copying each reminder is the cost.
    std::vector<const Reminder *> due;
    const std::optional<DaySpan> today = DaySpan::of(now, calendar);
    for (const Reminder &reminder : data.reminders)
        if (reminder.enabled && reminder.nextFire > now
            && (today ? today->contains(reminder.nextFire)
                      : calendar.isSameDay(reminder.nextFire, now)))
            due.push_back(&reminder);
    // A stable sort keeps reminders with the same firing time in document order.
    std::stable_sort(due.begin(), due.end(),
        [](const Reminder *a, const Reminder *b) { return a->nextFire < b->nextFire; });
    // With no limit every due reminder is kept. A larger limit is cut to what is due, so 10 due
    // with a limit of 4 gives 4. A negative limit makes `count` negative; reserve is floored at 0
    // and the loop never runs, so the list is empty.
    const qsizetype count = std::min(qsizetype(due.size()), atMost.value_or(qsizetype(due.size())));
    QList<Reminder> result;
    result.reserve(std::max<qsizetype>(0, count));
    for (qsizetype i = 0; i < count; ++i)
        result.append(*due[size_t(i)]);
    return result;
}

int streak(const SavedState &data, Instant now, const Calendar &calendar)
{
    // Each acknowledged visit is keyed by the start of its day in seconds, so several visits on
    // one day count once. A visit whose day start the calendar can't give is skipped.
    QSet<double> days;
    for (const VisitHistory::Entry visit : data.visitHistory()) {
        if (visit.outcome() != Outcome::acknowledged())
            continue;
        if (const auto start = calendar.startOfDay(visit.date()))
            days.insert(start->seconds);
    }
    auto previousDay = [&calendar](Instant day) -> std::optional<Instant> {
        // Step from noon so a day that starts after midnight (a DST change at 00:00)
        // still lands on the day before.
        const auto back = calendar.addingDays(day + 12 * 3600.0, -1);
        return back ? calendar.startOfDay(*back) : std::nullopt;
    };
    // Without a start for today there is no day to walk back from, so the streak is 0.
    auto day = calendar.startOfDay(now);
    if (!day)
        return 0;
    // While today has no acknowledged visit yet, the walk starts from yesterday, so a run that
    // ended yesterday still counts. For example, with visits on Mon, Tue and Wed and none yet on
    // Thursday, the walk gives 3.
    if (!days.contains(day->seconds))
        day = previousDay(*day);
    int count = 0;
    // The loop stops at the first day without a visit or when stepping back fails. Comparing
    // against the number of recorded days bounds the walk even if stepping back ever lands on a
    // day already counted.
    while (day && days.contains(day->seconds) && count <= days.size()) {
        ++count;
        day = previousDay(*day);
    }
    return count;
}

// Each call makes a new UUID, so two fresh reminders never share an id. The reminder starts
// enabled, on the clock schedule at 13:00 on all seven weekdays, with `nextFire` at the current
// time.
Reminder newReminder(
    const QString &symbol, std::optional<ReminderCategory> category, Instant currentTime)
{
    Reminder reminder;
    reminder.id = QUuid::createUuid();
    reminder.symbol = symbol;
    reminder.minutes = 60;
    reminder.enabled = true;
    reminder.nextFire = currentTime;
    reminder.emotion = Emotion::scolding;
    reminder.scheduleKind = ScheduleKind::clock;
    reminder.hour = 13;
    reminder.minute = 0;
    reminder.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
    reminder.category = category;
    return reminder;
}

QColor categoryColor(ReminderCategory category)
{
    switch (category) {
    case ReminderCategory::work:
        return Theme::blue();
    case ReminderCategory::personal:
        return Theme::purple();
    case ReminderCategory::health:
        return Theme::orange();
    }
    // Reached only for a value none of the cases name; such a category gets the accent colour.
    return Theme::accent();
}

Presentation presentation(const Reminder &reminder)
{
    struct Row {
        const char *id;
        const char *symbol;
        QColor (*color)();
        const char *detail;
    };
    static const Row kBuiltIn[] = {
        { "water", "drop.fill", &Theme::blue, "Stay hydrated" },
        { "stretch", "figure.walk", &Theme::green, "Loosen up and feel fresh" },
        { "eyes", "eye.fill", &Theme::orange, "Give your eyes a break" },
        { "lunch", "fork.knife", [] { return QColor::fromRgbF(0.87f, 0.34f, 0.22f); },
            "Time for a proper meal" },
        { "dinner", "moon.fill", &Theme::purple, "Wind down with a good meal" },
        { "evening", "leaf.fill", &Theme::teal, "Pause and be proud" },
        { "morning", "sun.max.fill", &Theme::orange, "Start with a little optimism" },
        { "bitSleepy", "zzz", [] { return QColor::fromRgbF(0.345f, 0.337f, 0.839f); },
            "A little rest goes a long way" },
    };
    // A built-in id missing from the table falls through to the same path as the user's own
    // reminders.
    if (reminder.builtInID) {
        for (const Row &row : kBuiltIn)
            if (*reminder.builtInID == QLatin1String(row.id))
                return { QString::fromLatin1(row.symbol), row.color(),
                    QString::fromLatin1(row.detail) };
    }
    Presentation result;
    // A category overrides the reminder's own symbol and colour. Without one, the stored symbol is
    // shown in the accent colour.
    if (reminder.category) {
        result.symbol = symbol(*reminder.category);
        result.color = categoryColor(*reminder.category);
    } else {
        result.symbol = reminder.symbol;
        result.color = Theme::accent();
    }
    result.detail
        = reminder.message.isEmpty() ? QStringLiteral("A reminder, your way") : reminder.message;
    return result;
}

QString scheduleText(
    const Reminder &reminder, Instant now, const Calendar &calendar, const QLocale &locale)
{
    if (!reminder.isClock())
        return reminder.scheduleDescription();

    QString time;
    // The time shown is today's date at the reminder's hour and minute, 13:00 when either is
    // unset. Saturating::toInt keeps a huge stored value from wrapping.
    if (const auto today = calendar.components(now)) {
        const int hour = Saturating::toInt(reminder.hour.value_or(13));
        const int minute = Saturating::toInt(reminder.minute.value_or(0));
        if (const auto at = calendar.date(today->year, today->month, today->day, hour, minute))
            time = DateText::shortTime(*at, calendar, locale);
    }
    // If the calendar can't give today's components or that time of day, the current time is shown
    // instead.
    if (time.isEmpty())
        time = DateText::shortTime(now, calendar, locale);

    // A monthly reminder without a stored day shows day 1.
    if (reminder.isMonthly())
        return QStringLiteral("Monthly on day ") + QString::number(reminder.monthDay.value_or(1))
            + middleDot() + time;
    QList<qint64> days = reminder.selectedDays();
    // All seven days read as "Every day". Otherwise the days are sorted so Sunday comes first and
    // any number outside 1 to 7 is dropped, so {6, 2, 4} gives "Mon, Wed, Fri".
    if (days.size() == 7)
        return QStringLiteral("Every day") + middleDot() + time;
    std::sort(days.begin(), days.end());
    QStringList names;
    for (qint64 day : days)
        if (day >= 1 && day <= 7)
            names.append(shortDayName(day));
    return names.join(QStringLiteral(", ")) + middleDot() + time;
}

// Each preview gets a fresh id. The outcome is "delivered", not "acknowledged", so completed() and
// streak() would not count it.
Moment previewMoment(const Reminder &reminder, const QString &response, Instant currentTime)
{
    Moment moment;
    moment.id = QUuid::createUuid();
    moment.title = reminder.title;
    moment.message = response;
    moment.date = currentTime;
    moment.emotion = reminder.emotion;
    moment.outcome = Outcome::delivered();
    moment.messageKey = reminder.builtInMessage();
    std::optional<KelvoMessage> kind;
    // The kind comes from the built-in id's raw value. When there is no such id, or KelvoMessages
    // doesn't recognise it, the kind falls back to builtInMessage().
    if (reminder.builtInID)
        kind = KelvoMessages::fromRawValue(*reminder.builtInID);
    moment.reminderKind = kind ? kind : reminder.builtInMessage();
    moment.reactionID = reminder.reactionID;
    moment.soundID = reminder.soundID;
    return moment;
}

QString groupCountText(qsizetype count, bool builtIn)
{
    if (builtIn)
        return QString::number(count) + QStringLiteral(" available");
    // CountText is given the singular and plural words to choose between for `count`.
    return CountText::count(count, QStringLiteral("reminder"), QStringLiteral("reminders"));
}

double completionFraction(int completed, qsizetype visits)
{
    // Zero visits gives 0 rather than a division by zero; 3 acknowledged out of 4 gives 0.75.
    return visits > 0 ? double(completed) / double(visits) : 0.0;
}

QList<Reminder> shownUpcoming(const QList<Reminder> &upcoming, bool showAll)
{
    // mid() copes with short lists: 2 entries give both, 9 give the first 4.
    return showAll ? upcoming : upcoming.mid(0, kCollapsedUpcoming);
}

} // namespace RemindersRules
