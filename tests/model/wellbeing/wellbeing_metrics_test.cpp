// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "model/wellbeing/wellbeing_metrics.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Wall times are Berlin local time, read through the shared test calendar.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *berlin().date(year, month, day, hour, minute, second);
}

// Builds a titled visit that is acknowledged by default. outcomeDate stays empty unless given.
Moment visit(std::optional<KelvoMessage> reminderKind, std::optional<KelvoMessage> messageKey,
    std::optional<QString> reactionID, Instant date, QString outcome = Outcome::acknowledged(),
    std::optional<Instant> outcomeDate = std::nullopt)
{
    Moment moment;
    moment.title = u"Visit"_s;
    moment.reminderKind = reminderKind;
    moment.messageKey = messageKey;
    moment.reactionID = std::move(reactionID);
    moment.date = date;
    moment.outcome = std::move(outcome);
    moment.outcomeDate = outcomeDate;
    return moment;
}

WellbeingCheckIn checkIn(WellbeingKind kind, Instant date)
{
    WellbeingCheckIn entry;
    entry.kind = kind;
    entry.date = date;
    return entry;
}

IdleBreak span(Instant started, Instant ended)
{
    IdleBreak result;
    result.started = started;
    result.ended = ended;
    return result;
}

} // namespace

TEST(WellbeingMetrics, KindOfAVisit)
{
    struct Case {
        std::optional<KelvoMessage> reminderKind;
        std::optional<KelvoMessage> messageKey;
        std::optional<QString> reactionID;
        std::optional<WellbeingKind> kind;
    };
    // A set reminder kind decides, even when it maps to nothing, as focus does; a custom reminder
    // instead defers to the reaction id. With no reminder kind, the message key decides: water,
    // stretch and evening map to water, move and rest. Lunch and preview give nothing, even with a
    // "water" reaction. With neither set, the reaction id decides, and "Water" with a capital
    // gives nothing.
    const QList<Case> cases = {
        { std::nullopt, KelvoMessage::water, std::nullopt, WellbeingKind::water },
        { std::nullopt, KelvoMessage::stretch, std::nullopt, WellbeingKind::move },
        { std::nullopt, KelvoMessage::evening, std::nullopt, WellbeingKind::rest },
        // The reminder kind wins over the message key.
        { KelvoMessage::eyes, KelvoMessage::water, std::nullopt, WellbeingKind::rest },
        { KelvoMessage::custom, KelvoMessage::water, u"work-break"_s, WellbeingKind::move },
        { KelvoMessage::custom, std::nullopt, u"lunch"_s, std::nullopt },
        { KelvoMessage::custom, std::nullopt, std::nullopt, std::nullopt },
        { std::nullopt, std::nullopt, u"work-deadline"_s, WellbeingKind::rest },
        { std::nullopt, std::nullopt, u"Water"_s, std::nullopt },
        { std::nullopt, KelvoMessage::lunch, u"water"_s, std::nullopt },
        { std::nullopt, KelvoMessage::preview, u"water"_s, std::nullopt },
        { KelvoMessage::focus, KelvoMessage::water, std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reactionID.value_or(u"-"_s).toStdString());
        EXPECT_EQ(WellbeingMetrics::kind(
                      visit(c.reminderKind, c.messageKey, c.reactionID, Instant { 0 })),
            c.kind);
    }
}

TEST(WellbeingMetrics, CountsByTheDayOfTheOutcome)
{
    const Calendar calendar = berlin();
    const Instant day = at(2025, 6, 10, 12);
    SavedState data;

    // Delivered late the day before, acknowledged after midnight: counts on the 10th.
    const Moment late = visit(std::nullopt, KelvoMessage::water, std::nullopt,
        at(2025, 6, 9, 23, 50), Outcome::acknowledged(), at(2025, 6, 10, 0, 5));
    const Moment dismissed = visit(
        std::nullopt, KelvoMessage::water, std::nullopt, at(2025, 6, 10, 9), Outcome::dismissed());
    const Moment delivered = visit(
        std::nullopt, KelvoMessage::water, std::nullopt, at(2025, 6, 10, 9), Outcome::delivered());
    const Moment stretch
        = visit(std::nullopt, KelvoMessage::stretch, std::nullopt, at(2025, 6, 10, 9));
    // late is listed twice with the same id and counts once. Dismissed and delivered outcomes
    // never count.
    data.moments = { late, late, dismissed, delivered, stretch };

    // Only late counts for water: its outcome came at 00:05 on the 10th, so the 9th has none.
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::water, data, day, calendar), 1);
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::water, data, at(2025, 6, 9, 12), calendar), 0);
    // The stretch has no outcome date, so its delivery date places it on the 10th.
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::move, data, day, calendar), 1);

    // A check-in and a visit of the same kind are both counted; repeated ids are not.
    const WellbeingCheckIn water = checkIn(WellbeingKind::water, at(2025, 6, 10, 15));
    data.wellbeingCheckIns = QList<WellbeingCheckIn> { water, water,
        checkIn(WellbeingKind::water, at(2025, 6, 10, 23, 59)),
        checkIn(WellbeingKind::water, at(2025, 6, 11, 0, 0)),
        checkIn(WellbeingKind::rest, at(2025, 6, 10, 15)) };
    // One visit plus two check-ins: the repeated water check-in counts once, 23:59 is still the
    // 10th, and 00:00 on the 11th is not.
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::water, data, day, calendar), 3);
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::rest, data, day, calendar), 1);

    // When the full history is present, the recent list is not read at all.
    data.activityHistory = QList<Moment> { stretch };
    // Only check-ins remain for water because the moments list is ignored. The stretch now comes
    // from the history.
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::water, data, day, calendar), 2);
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::move, data, day, calendar), 1);
}

TEST(WellbeingMetrics, DaysFollowTheCalendarsTimeZone)
{
    // 23:30 UTC on 9 June is already 10 June in Berlin.
    SavedState data;
    data.wellbeingCheckIns = QList<WellbeingCheckIn> { checkIn(
        WellbeingKind::move, Instant::fromUnixSeconds(1749511800)) }; // 2025-06-09 23:30Z
    const Instant noon10 = at(2025, 6, 10, 12);
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::move, data, noon10, berlin()), 1);
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    // In UTC the check-in is still on 9 June.
    EXPECT_EQ(WellbeingMetrics::count(WellbeingKind::move, data, noon10, utc), 0);
}

TEST(ActivityTime, MinutesOfADay)
{
    const Calendar calendar = berlin();
    // Now is well after every case, so no break is cut short.
    const Instant later = at(2026, 1, 1);
    struct Case {
        const char *name;
        QList<IdleBreak> breaks;
        Instant day;
        std::int64_t minutes;
    };
    // Breaks are merged before counting and clipped to the local day, and partial minutes are
    // dropped. So 59 s gives 0, a reversed break gives nothing, and a span over a whole day gives
    // that day's length of 23, 24 or 25 hours.
    const QList<Case> cases = {
        { "overlapping breaks count once",
            { span(at(2025, 6, 10, 10), at(2025, 6, 10, 10, 30)),
                span(at(2025, 6, 10, 10, 15), at(2025, 6, 10, 10, 45)) },
            at(2025, 6, 10, 8), 45 },
        { "a break inside another",
            { span(at(2025, 6, 10, 10), at(2025, 6, 10, 11)),
                span(at(2025, 6, 10, 10, 10), at(2025, 6, 10, 10, 20)),
                span(at(2025, 6, 10, 12), at(2025, 6, 10, 12, 5)) },
            at(2025, 6, 10), 65 },
        { "across midnight, the later day",
            { span(at(2025, 6, 9, 23, 30), at(2025, 6, 10, 0, 20)) }, at(2025, 6, 10, 18), 20 },
        { "across midnight, the earlier day",
            { span(at(2025, 6, 9, 23, 30), at(2025, 6, 10, 0, 20)) }, at(2025, 6, 9, 18), 30 },
        { "under a minute", { span(at(2025, 6, 10, 10), at(2025, 6, 10, 10, 0, 59)) },
            at(2025, 6, 10), 0 },
        { "an end before its start", { span(at(2025, 6, 10, 11), at(2025, 6, 10, 10)) },
            at(2025, 6, 10), 0 },
        { "a 23-hour day", { span(at(2025, 3, 29, 12), at(2025, 3, 31, 12)) }, at(2025, 3, 30, 12),
            23 * 60 },
        { "a 25-hour day", { span(at(2025, 10, 25, 12), at(2025, 10, 27, 12)) },
            at(2025, 10, 26, 12), 25 * 60 },
        { "an ordinary day", { span(Instant { -1e300 }, Instant { 1e300 }) }, at(2025, 6, 10, 12),
            24 * 60 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The day is named by any instant inside it, and no break is in progress.
        EXPECT_EQ(ActivityTime::minutes(c.breaks, c.day, std::nullopt, calendar, later), c.minutes);
    }
}

TEST(ActivityTime, NothingAfterNowIsCounted)
{
    const Calendar calendar = berlin();
    const Instant now = at(2025, 6, 10, 15);
    const QList<IdleBreak> breaks = { span(at(2025, 6, 10, 10), at(2025, 6, 10, 10, 30)) };
    // The break in progress counts up to now.
    EXPECT_EQ(
        ActivityTime::minutes(breaks, now, span(at(2025, 6, 10, 14, 20), now), calendar, now), 70);
    // A break that ends in the future is cut at now.
    EXPECT_EQ(ActivityTime::minutes({ span(at(2025, 6, 10, 14), at(2025, 6, 10, 18)) }, now,
                  std::nullopt, calendar, now),
        60);
    // A day after now has nothing to count, even with a break recorded on it.
    EXPECT_EQ(ActivityTime::minutes({ span(at(2025, 6, 11, 9), at(2025, 6, 11, 10)) },
                  at(2025, 6, 11, 12), std::nullopt, calendar, now),
        0);
    EXPECT_EQ(ActivityTime::minutes({}, now, std::nullopt, calendar, now), 0);
}

TEST(ActivityTime, Label)
{
    struct Case {
        std::int64_t minutes;
        QString text;
    };
    // Under an hour only minutes show; from 60 on, hours and minutes are shown without padding.
    // The largest int64 is 153722867280912930 hours and 7 minutes, so the label does not overflow.
    for (const Case &c :
        QList<Case> { { 0, u"0m"_s }, { 45, u"45m"_s }, { 59, u"59m"_s }, { 60, u"1h 0m"_s },
            { 65, u"1h 5m"_s }, { 120, u"2h 0m"_s }, { 125, u"2h 5m"_s }, { 630, u"10h 30m"_s },
            { std::numeric_limits<std::int64_t>::max(), u"153722867280912930h 7m"_s } }) {
        EXPECT_EQ(ActivityTime::label(c.minutes), c.text);
    }
}

TEST(WellbeingMetrics, RecordIdleBreakFilesItOnceWithARestCheckIn)
{
    const IdleBreak idle = span(at(2025, 6, 10, 14), at(2025, 6, 10, 14, 20));

    SavedState data;
    WellbeingMetrics::recordIdleBreak(data, idle);
    // Recording the same break twice stores it once, marked reviewed. It gets one rest check-in,
    // dated at the break's end, that points back to it.
    WellbeingMetrics::recordIdleBreak(data, idle);
    ASSERT_TRUE(data.idleBreaks);
    ASSERT_EQ(data.idleBreaks->size(), 1);
    EXPECT_TRUE(data.idleBreaks->first().reviewed);
    ASSERT_TRUE(data.wellbeingCheckIns);
    ASSERT_EQ(data.wellbeingCheckIns->size(), 1);
    const WellbeingCheckIn &rest = data.wellbeingCheckIns->first();
    EXPECT_EQ(rest.kind, WellbeingKind::rest);
    EXPECT_EQ(rest.date, idle.ended);
    EXPECT_EQ(rest.idleBreakID, idle.id);

    // An acknowledged eyes visit inside the break is rest enough.
    SavedState rested;
    rested.moments
        = { visit(KelvoMessage::eyes, std::nullopt, std::nullopt, at(2025, 6, 10, 14, 10)) };
    WellbeingMetrics::recordIdleBreak(rested, idle);
    EXPECT_EQ(rested.idleBreaks->size(), 1);
    // No rest check-in is added, and the absent list stays absent.
    EXPECT_FALSE(rested.wellbeingCheckIns);

    // Only the newest 500 breaks are kept.
    SavedState full;
    // 500 default breaks fill the list, each with its own id.
    full.idleBreaks = QList<IdleBreak>(500);
    const QUuid oldest = full.idleBreaks->first().id;
    WellbeingMetrics::recordIdleBreak(full, idle);
    EXPECT_EQ(full.idleBreaks->size(), 500);
    // The oldest was dropped and the new break appended last.
    EXPECT_NE(full.idleBreaks->first().id, oldest);
    EXPECT_EQ(full.idleBreaks->last().id, idle.id);
}
