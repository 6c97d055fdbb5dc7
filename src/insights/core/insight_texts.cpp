// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/core/insight_texts.h"

#include <algorithm>

#include "model/count_text.h"
#include "model/wellbeing/wellbeing_metrics.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Writes the integer with QString::number, so figures are plain decimal digits with no grouping
// separators, as the header promises.
QString number(std::int64_t value)
{
    return QString::number(value);
}

QString dayCount(std::int64_t count)
{
    return CountText::count(count, u"day"_s, u"days"_s);
}

QString focusSessions(std::int64_t count)
{
    return CountText::count(count, u"focus session"_s, u"focus sessions"_s);
}

// Adds up one int64 member chosen by a pointer-to-member, so one helper serves completed, tasks,
// water, focus, acknowledged, move and rest; an empty list gives 0.
std::int64_t sum(const QList<InsightDay> &days, std::int64_t InsightDay::*field)
{
    std::int64_t total = 0;
    for (const InsightDay &day : days)
        total += day.*field;
    return total;
}

// `goal` indexes InsightDay::goals() (0 tasks, 1 water, 2 move, 3 rest), so this counts the days
// with that flag set; for example water figures 6, 2 and 7 give 2.
std::int64_t daysMeeting(const QList<InsightDay> &days, int goal)
{
    return std::count_if(days.cbegin(), days.cend(),
        [goal](const InsightDay &day) { return day.goals()[size_t(goal)]; });
}

} // namespace

namespace InsightTexts
{

QString periodLabel(int period)
{
    return u"Last "_s + dayCount(period);
}

QString glanceHeading(int period)
{
    // Only exactly 7 days reads as a week; 14 and 30 take the general wording.
    return period == 7 ? u"Your week at a glance"_s : u"Your days at a glance"_s;
}

QString taskChartSubtitle(int period)
{
    return u"Completed priority tasks over the last "_s + dayCount(period);
}

QString wellbeingChartSubtitle(int period)
{
    return u"Daily goals over the last "_s + dayCount(period);
}

QString detailsTitle(int period)
{
    return u"Your last "_s + dayCount(period);
}

QString headingButtonLabel(const QString &title)
{
    return u"View "_s + title.toLower() + u" details"_s;
}

QString information()
{
    return u"Progress uses your confirmations and completed tasks. Idle time is an estimate. "
           u"Daily goals: 6 water, 60 minutes of move and 480 minutes of rest."_s;
}

bool showsScrollIndicators(int period)
{
    // The threshold sits between the offered periods, so the default 7 never shows indicators
    // while 14 and 30 always do.
    return period >= 8;
}

std::array<RingFigure, 4> glanceRings(const QList<InsightDay> &days, int period)
{
    // The first ring's goal is the window's total of priorities; the other three use `period`
    // rather than days.size(), so a day the calendar left out still counts toward the goal. For
    // example, water met on 3 of 7 days gives 3 / 7.
    return { {
        { u"Priority tasks"_s, u"checkmark"_s, sum(days, &InsightDay::completed),
            sum(days, &InsightDay::tasks) },
        { u"Water goal days"_s, u"drop.fill"_s, daysMeeting(days, 1), period },
        { u"Move goal days"_s, u"figure.walk"_s, daysMeeting(days, 2), period },
        { u"Rest goal days"_s, u"leaf.fill"_s, daysMeeting(days, 3), period },
    } };
}

QString ringFigures(std::int64_t count, std::int64_t goal)
{
    return number(count) + u" / "_s + number(goal);
}

double ringFraction(std::int64_t count, std::int64_t goal)
{
    // Returning early avoids a division by zero; the clamp then caps an over-met goal at 1 and
    // keeps a negative count at 0, so 9 of 6 gives 1.0.
    if (goal == 0)
        return 0;
    return std::clamp(double(count) / double(goal), 0.0, 1.0);
}

double taskBarHeight(const InsightDay &day, double track)
{
    // A day without priorities has no bar, which also keeps the division below from dividing by
    // zero; for example, a track of 100 with 2 of 3 completed gives about 66.7.
    if (day.tasks <= 0)
        return 0;
    // A damaged document may hold more completions than priorities: never above the track.
    return std::clamp(track * double(day.completed) / double(day.tasks), 0.0, track);
}

QString taskColumnFigures(const InsightDay &day)
{
    return number(day.completed) + u'/' + number(day.tasks);
}

QString taskColumnLabel(const QString &date, const InsightDay &day)
{
    return date + u": "_s + number(day.completed) + u" of "_s
        + CountText::count(day.tasks, u"priority"_s, u"priorities"_s) + u" completed"_s;
}

QString scoreText(const InsightDay &day)
{
    return number(day.goalsMet()) + u"/4"_s;
}

QString wellbeingColumnLabel(const QString &date, const InsightDay &day)
{
    return date + u": "_s + number(day.water) + u" water, "_s + ActivityTime::label(day.move)
        + u" move, "_s + ActivityTime::label(day.rest) + u" rest"_s;
}

QString comparison(std::int64_t change, int period)
{
    // The suffix is built once and shared by both the "more" and "fewer" wordings.
    const QString previous = u" than the previous "_s + dayCount(period);
    if (change > 0)
        return number(change) + u" more"_s + previous;
    // The change is negated, so a drop of 3 reads as "3 fewer" rather than as a negative number.
    if (change < 0)
        return number(-change) + u" fewer"_s + previous;
    return u"Same total as the previous "_s + dayCount(period);
}

std::array<InsightRow, 4> topInsights(const QList<InsightDay> &days,
    const QList<InsightDay> &previous, int period, std::int64_t completedFocus)
{
    // `previous` may be empty when the earlier window could not be formed; its sum is then 0 and
    // the change equals `done`.
    const std::int64_t done = sum(days, &InsightDay::completed);
    const std::int64_t change = done - sum(previous, &InsightDay::completed);
    const std::int64_t journalDays = std::count_if(
        days.cbegin(), days.cend(), [](const InsightDay &day) { return day.journal; });
    return { {
        { CountText::count(done, u"priority"_s, u"priorities"_s) + u" completed"_s,
            comparison(change, period), u"chart.line.uptrend.xyaxis"_s },
        { CountText::count(
              sum(days, &InsightDay::water), u"water check-in"_s, u"water check-ins"_s),
            number(daysMeeting(days, 1)) + u" of "_s + dayCount(period) + u" reached your goal"_s,
            u"drop.fill"_s },
        { focusSessions(sum(days, &InsightDay::focus)) + u" · "_s
                + CountText::count(journalDays, u"journal day"_s, u"journal days"_s),
            focusSessions(completedFocus) + u" completed all time"_s, u"book.closed"_s },
        { CountText::count(sum(days, &InsightDay::acknowledged), u"reminder"_s, u"reminders"_s)
                + u" acknowledged"_s,
            ActivityTime::label(sum(days, &InsightDay::move)) + u" move · "_s
                + ActivityTime::label(sum(days, &InsightDay::rest)) + u" rest"_s,
            u"bell"_s },
    } };
}

std::array<QString, 3> detailLines(const InsightDay &day, const QString &inactivePrefix)
{
    // The goals 6, 60 and 480 are written here as literals that match InsightDay's constants and
    // the text of information(), so changing a goal means changing all three places.
    return {
        u"Tasks "_s + number(day.completed) + u'/' + number(day.tasks) + u" · Water "_s
            + number(day.water) + u"/6 · Move "_s + number(day.move) + u"/60 min · Rest "_s
            + number(day.rest) + u"/480 min"_s,
        inactivePrefix + number(day.idleMinutes) + u" min (estimated)"_s,
        focusSessions(day.focus) + u" · "_s
            + (day.journal ? u"Journal saved"_s : u"No journal entry"_s) + u" · "_s
            + number(day.acknowledged) + u" of "_s
            + CountText::count(day.delivered, u"reminder"_s, u"reminders"_s) + u" acknowledged"_s,
    };
}

const std::array<QString, 4> &quotes()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the program.
    static const std::array<QString, 4> texts {
        u"Progress isn’t about doing more. It’s about showing up for yourself."_s,
        u"A small pause can make room for a better next step."_s,
        u"You don’t have to do it all at once."_s,
        u"Little moments of care add up."_s,
    };
    return texts;
}

int nextQuote(int index)
{
    const int count = int(quotes().size());
    // Wraps from the last quote back to 0; adding `count` before the second modulo keeps the
    // result within 0 to count-1 even for a negative index, since -2 gives ((-1 % 4) + 4) % 4 = 3.
    return ((index + 1) % count + count) % count;
}

int previousQuote(int index)
{
    const int count = int(quotes().size());
    // Steps back with wrap-around: with 4 quotes, index 0 gives (3 % 4 + 4) % 4 = 3.
    return ((index + count - 1) % count + count) % count;
}

} // namespace InsightTexts
