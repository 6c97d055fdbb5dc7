// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "insights/core/insight_texts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Completed comes before tasks, so day(1, 3) is one of three priorities done; the other figures
// default to zero, below every goal.
InsightDay day(std::int64_t completed, std::int64_t tasks, std::int64_t water = 0,
    std::int64_t move = 0, std::int64_t rest = 0)
{
    InsightDay d;
    d.completed = completed;
    d.tasks = tasks;
    d.water = water;
    d.move = move;
    d.rest = rest;
    return d;
}

} // namespace

TEST(InsightTexts, PeriodTexts)
{
    EXPECT_EQ(InsightTexts::periodLabel(30), u"Last 30 days"_s);
    EXPECT_EQ(InsightTexts::glanceHeading(7), u"Your week at a glance"_s);
    EXPECT_EQ(InsightTexts::glanceHeading(14), u"Your days at a glance"_s);
    EXPECT_EQ(InsightTexts::glanceHeading(30), u"Your days at a glance"_s);
    EXPECT_EQ(InsightTexts::detailsTitle(7), u"Your last 7 days"_s);
    EXPECT_EQ(InsightTexts::wellbeingChartSubtitle(14), u"Daily goals over the last 14 days"_s);
    EXPECT_EQ(
        InsightTexts::taskChartSubtitle(7), u"Completed priority tasks over the last 7 days"_s);
    EXPECT_EQ(InsightTexts::headingButtonLabel(u"Wellbeing consistency"_s),
        u"View wellbeing consistency details"_s);
    // Scroll indicators appear only for periods longer than a week: 7 gives none, 8 and 14 give
    // them.
    EXPECT_FALSE(InsightTexts::showsScrollIndicators(7));
    EXPECT_TRUE(InsightTexts::showsScrollIndicators(8));
    EXPECT_TRUE(InsightTexts::showsScrollIndicators(14));
}

TEST(InsightTexts, RingsCountDaysMeetingEachGoalAgainstThePeriod)
{
    // Water 6 counts and 5 does not; move and rest count minutes against 60 and 480.
    const QList<InsightDay> days { day(2, 3, 6, 60, 479), day(1, 1, 5, 59, 480) };
    // The task ring sums figures, 2 + 1 completed of 3 + 1 planned, giving 3 of 4.
    const auto rings = InsightTexts::glanceRings(days, 7);
    EXPECT_EQ(rings[0].title, u"Priority tasks"_s);
    EXPECT_EQ(std::make_pair(rings[0].count, rings[0].goal),
        std::make_pair(std::int64_t(3), std::int64_t(4)));
    // Each other ring counts days meeting its goal, one each here: water and move from the first
    // day, rest from the second.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(rings[size_t(i)].count, 1) << i;
        EXPECT_EQ(rings[size_t(i)].goal, 7) << i; // the period, not the records
    }
    EXPECT_EQ(InsightTexts::ringFigures(3, 7), u"3 / 7"_s);
    // A zero goal gives zero rather than dividing by zero.
    EXPECT_DOUBLE_EQ(InsightTexts::ringFraction(0, 0), 0);
    EXPECT_DOUBLE_EQ(InsightTexts::ringFraction(9, 7), 1); // never more than a full circle
    // With no records the task ring reads 0 of 0.
    const auto empty = InsightTexts::glanceRings({}, 7);
    EXPECT_EQ(InsightTexts::ringFigures(empty[0].count, empty[0].goal), u"0 / 0"_s);
}

TEST(InsightTexts, TaskBarsAreScaledToTheirOwnDay)
{
    // The bar is the full height times completed over tasks: 82 × 1/3.
    EXPECT_DOUBLE_EQ(InsightTexts::taskBarHeight(day(1, 3), 82), 82.0 / 3);
    EXPECT_DOUBLE_EQ(InsightTexts::taskBarHeight(day(2, 2), 82), 82);
    // No tasks gives an empty bar, and more completed than planned is capped at the full height.
    EXPECT_DOUBLE_EQ(InsightTexts::taskBarHeight(day(0, 0), 82), 0);
    EXPECT_DOUBLE_EQ(InsightTexts::taskBarHeight(day(5, 2), 82), 82);
    EXPECT_EQ(InsightTexts::taskColumnFigures(day(2, 3)), u"2/3"_s);
    EXPECT_EQ(InsightTexts::taskColumnLabel(u"Mar 10, 2026"_s, day(1, 3)),
        u"Mar 10, 2026: 1 of 3 priorities completed"_s);
}

TEST(InsightTexts, WellbeingColumnSpeaksOfMinutes)
{
    // The score counts met goals out of four; this day meets all four thresholds exactly.
    EXPECT_EQ(InsightTexts::scoreText(day(1, 1, 6, 60, 480)), u"4/4"_s);
    EXPECT_EQ(InsightTexts::scoreText(day(0, 0)), u"0/4"_s);
    // 65 minutes reads as 1h 5m and zero as 0m.
    EXPECT_EQ(InsightTexts::wellbeingColumnLabel(u"Mar 10, 2026"_s, day(0, 0, 3, 65, 0)),
        u"Mar 10, 2026: 3 water, 1h 5m move, 0m rest"_s);
}

TEST(InsightTexts, TopInsightsCompareWithThePreviousPeriod)
{
    struct Case {
        std::int64_t done;
        std::int64_t before;
        QString detail;
    };
    const Case cases[] = {
        { 0, 0, u"Same total as the previous 7 days"_s },
        { 5, 8, u"3 fewer than the previous 7 days"_s },
        { 8, 5, u"3 more than the previous 7 days"_s },
    };
    // The first row's title is this period's completed total and its detail the difference from
    // the previous period's total, named by the period length.
    for (const Case &c : cases) {
        const auto rows = InsightTexts::topInsights({ day(c.done, 9) }, { day(c.before, 9) }, 7, 0);
        EXPECT_EQ(rows[0].detail, c.detail);
        EXPECT_EQ(rows[0].title, QString::number(c.done) + u" priorities completed"_s);
    }

    InsightDay first = day(1, 1, 6, 30, 500);
    first.focus = 1;
    first.journal = true;
    first.acknowledged = 1;
    InsightDay second = day(0, 0, 5, 45, 0);
    second.journal = true;
    // Worked numbers: water 6 + 5 = 11 with only the first day at 6; move 30 + 45 = 75 minutes, 1h
    // 15m; rest 500 minutes, 8h 20m; journals on both days; the last argument supplies the
    // all-time focus count.
    const auto rows = InsightTexts::topInsights({ first, second }, {}, 14, 12);
    // One completed priority takes the singular noun.
    EXPECT_EQ(rows[0].title, u"1 priority completed"_s);
    EXPECT_EQ(rows[1].title, u"11 water check-ins"_s);
    EXPECT_EQ(rows[1].detail, u"1 of 14 days reached your goal"_s);
    EXPECT_EQ(rows[2].title, u"1 focus session · 2 journal days"_s);
    EXPECT_EQ(rows[2].detail, u"12 focus sessions completed all time"_s);
    EXPECT_EQ(rows[3].title, u"1 reminder acknowledged"_s);
    EXPECT_EQ(rows[3].detail, u"1h 15m move · 8h 20m rest"_s);
}

TEST(InsightTexts, DetailLines)
{
    InsightDay d = day(2, 3);
    // The second argument is the prefix of the inactivity line.
    const auto lines = InsightTexts::detailLines(d, u"Computer inactive: "_s);
    EXPECT_EQ(lines[0], u"Tasks 2/3 · Water 0/6 · Move 0/60 min · Rest 0/480 min"_s);
    EXPECT_EQ(lines[1], u"Computer inactive: 0 min (estimated)"_s);
    EXPECT_EQ(lines[2], u"0 focus sessions · No journal entry · 0 of 0 reminders acknowledged"_s);
    d.journal = true;
    d.idleMinutes = 95;
    d.acknowledged = 2;
    d.delivered = 5;
    d.focus = 1;
    d.move = 75;
    d.rest = 481;
    const auto more = InsightTexts::detailLines(d, u"Computer inactive: "_s);
    // Figures above their targets are shown as they are, not capped.
    EXPECT_EQ(more[0], u"Tasks 2/3 · Water 0/6 · Move 75/60 min · Rest 481/480 min"_s);
    EXPECT_EQ(more[1], u"Computer inactive: 95 min (estimated)"_s);
    EXPECT_EQ(more[2], u"1 focus session · Journal saved · 2 of 5 reminders acknowledged"_s);
}

TEST(InsightTexts, InspirationArrowsWrap)
{
    // Four quotes, indices 0 to 3: the next of the last is the first and the previous of the first
    // is the last.
    EXPECT_EQ(InsightTexts::nextQuote(3), 0);
    EXPECT_EQ(InsightTexts::nextQuote(0), 1);
    EXPECT_EQ(InsightTexts::previousQuote(0), 3);
    EXPECT_EQ(InsightTexts::previousQuote(2), 1);
}
