// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/saturating.h"
#include "model/time/calendar.h"
#include "model/wellbeing/idle_break.h"
#include "printers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Reads the wall time as UTC. Both optionals are dereferenced because the zone and the dates used
// are valid.
Instant inUtc(int y, int mo, int d, int h, int mi)
{
    return *Calendar::forTimeZone(u"UTC"_s)->date(y, mo, d, h, mi);
}
} // namespace

TEST(Calendar, LocalFieldsFollowTheZone)
{
    const Calendar berlin = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    EXPECT_EQ(berlin.timeZoneId(), u"Europe/Berlin"_s);
    // 2001-01-01 00:00 UTC, the instant 0, was a Monday, 01:00 in Berlin.
    const Calendar::Components c = *berlin.components(Instant { 0 });
    EXPECT_EQ(c.year, 2001);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 1);
    // Weekdays count from Sunday as 1, so Monday is 2.
    EXPECT_EQ(c.weekday, 2);
    // Berlin is two hours ahead of UTC in July, so 21:30 UTC reads as 23.
    EXPECT_EQ(berlin.hour(inUtc(2025, 7, 1, 21, 30)), 23);
    EXPECT_EQ(berlin.components(Instant { -1 })->year, 2001); // 00:59:59 local
    // An unknown zone gives no calendar rather than a fallback.
    EXPECT_FALSE(Calendar::forTimeZone(u"Mars/Olympus"_s).has_value());
}

// The hour alone is read from the zone's offset: it matches the full local fields across
// both changes of the clocks, in zones off the whole hour and before the reference date.
TEST(Calendar, TheHourMatchesTheLocalFieldsAllYear)
{
    for (const QString &zone : { u"Europe/Berlin"_s, u"Australia/Sydney"_s, u"Asia/Kolkata"_s,
             u"Asia/Kathmandu"_s, u"Pacific/Chatham"_s, u"America/St_Johns"_s, u"UTC"_s }) {
        SCOPED_TRACE(zone.toStdString());
        const Calendar calendar = *Calendar::forTimeZone(zone);
        // Steps of 37 minutes drift across every minute past the hour, so half-hour and 45-minute
        // offsets and each change of the clocks are met. ASSERT stops at the first mismatch.
        for (Instant t = inUtc(2024, 12, 31, 0, 0); t < inUtc(2026, 1, 2, 0, 0); t += 37 * 60.0)
            ASSERT_EQ(calendar.hour(t), calendar.components(t)->hour) << t.seconds;
        // Negative, fractional and decades-early instants check the hour before the reference
        // date.
        for (const double seconds : { -1.0, -3600.5, -86400.0 * 365 * 40, 0.0, 0.5 })
            EXPECT_EQ(
                calendar.hour(Instant { seconds }), calendar.components(Instant { seconds })->hour)
                << seconds;
    }
}

TEST(Calendar, SkippedTimesMoveForwardAndRepeatedOnesTakeTheFirst)
{
    const Calendar berlin = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    // 02:30 does not exist that night. It maps to 01:00 UTC, which is 03:00 local, where the
    // clocks resume.
    EXPECT_EQ(berlin.date(2025, 3, 30, 2, 30), inUtc(2025, 3, 30, 1, 0));
    // 02:30 occurs twice that night, and the first one, still at UTC+2, is taken.
    EXPECT_EQ(berlin.date(2025, 10, 26, 2, 30), inUtc(2025, 10, 26, 0, 30));
    // The day of a change is 23 or 25 hours long; adding days keeps the wall time.
    EXPECT_EQ(
        *berlin.addingDays(*berlin.date(2025, 3, 29, 12, 0), 1) - *berlin.date(2025, 3, 29, 12, 0),
        23 * 3600);
    EXPECT_EQ(
        berlin.addingDays(*berlin.date(2025, 10, 25, 12, 0), 2), berlin.date(2025, 10, 27, 12, 0));
    // 22:00 UTC on 26 October is 23:00 local that day. That day's midnight was still on summer
    // time, at 22:00 UTC the day before.
    EXPECT_EQ(berlin.startOfDay(inUtc(2025, 10, 26, 22, 0)), inUtc(2025, 10, 25, 22, 0));
    // Both ends fall on 26 October locally, at 00:00 and 23:59, 25 hours apart.
    EXPECT_TRUE(berlin.isSameDay(inUtc(2025, 10, 25, 22, 0), inUtc(2025, 10, 26, 22, 59)));
    // 21:59 UTC is 23:59 on the 25th, one minute before the 26th begins.
    EXPECT_FALSE(berlin.isSameDay(inUtc(2025, 10, 25, 21, 59), inUtc(2025, 10, 25, 22, 0)));
}

TEST(Calendar, ImpossibleDatesAndDamagedInstantsGiveNothing)
{
    const Calendar calendar = *Calendar::forTimeZone(u"UTC"_s);
    EXPECT_TRUE(calendar.date(2024, 2, 29).has_value());
    // Each date is out of range: 29 February in a common year, month 13, 31 April, day 0, hour 24,
    // minute 60 and hour -1.
    for (auto [y, mo, d, h, mi] : { std::array { 2025, 2, 29, 0, 0 },
             std::array { 2025, 13, 1, 0, 0 }, std::array { 2025, 4, 31, 0, 0 },
             std::array { 2025, 1, 0, 0, 0 }, std::array { 2025, 1, 1, 24, 0 },
             std::array { 2025, 1, 1, 0, 60 }, std::array { 2025, 1, 1, -1, 0 } })
        EXPECT_FALSE(calendar.date(y, mo, d, h, mi).has_value())
            << y << "-" << mo << "-" << d << " " << h << ":" << mi;
    // 2100 is divisible by 100 but not by 400, so it is not a leap year. 2000 is divisible by 400,
    // so it is.
    EXPECT_EQ(calendar.daysInMonth(2100, 2), 28);
    EXPECT_EQ(calendar.daysInMonth(2000, 2), 29);
    // Instants too large or not finite give no fields, no match and no valid date.
    for (double bad : { 1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity() }) {
        EXPECT_FALSE(calendar.components(Instant { bad }).has_value());
        EXPECT_FALSE(calendar.nextMatch(Instant { bad }, 9, 0, 0).has_value());
        EXPECT_FALSE(Instant { bad }.toDateTime().isValid());
    }
    // The far-future limit still finds its 9:00 match nine hours on.
    EXPECT_EQ(
        calendar.nextMatch(Instant::farFuture(), 9, 0, 0)->seconds - Instant::kFarFutureSeconds,
        9 * 3600);
}

TEST(Saturating, ConversionsNeverOverflow)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Values truncate toward zero and clamp to the qint64 range, and NaN gives 0. 2^63 exceeds the
    // largest qint64 and clamps, while -2^63 is exactly the smallest.
    const std::pair<double, qint64> cases[] = {
        { 0.0, 0 },
        { -0.7, 0 },
        { 2.9, 2 },
        { -2.9, -2 },
        { 1e300, kMax },
        { -1e300, kMin },
        { 9223372036854775808.0, kMax },
        { std::nan(""), 0 },
        { std::numeric_limits<double>::infinity(), kMax },
        { -9223372036854775808.0, kMin },
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(Saturating::toInt64(value), expected) << value;
    EXPECT_EQ(Saturating::ceilToInt64(0.2), 1);
    EXPECT_EQ(Saturating::toInt(kMax), std::numeric_limits<int>::max());
    EXPECT_EQ(Saturating::toInt(1e300), std::numeric_limits<int>::max());
}

TEST(IdleBreakRecord, MinutesAreWholeAndAtLeastOne)
{
    // Whole minutes are rounded down, then raised to at least one. So 119 s gives 1, 120 s gives
    // 2, a negative span gives 1, and a huge span saturates.
    const std::pair<double, qint64> cases[] = {
        { 59, 1 },
        { 119, 1 },
        { 120, 2 },
        { -500, 1 },
        { 1e300, std::numeric_limits<qint64>::max() },
    };
    for (const auto &[span, expected] : cases) {
        IdleBreak b;
        b.started = Instant { 0 };
        b.ended = Instant { span };
        EXPECT_EQ(b.minutes(), expected) << span;
    }
}

TEST(Calendar, CurrentFollowsTheSystemZone)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    EXPECT_EQ(Calendar::current().timeZoneId(), u"Europe/Berlin"_s);
    qputenv("TZ", "Asia/Kolkata");
    // Kolkata is UTC+5:30, so instant 0 reads as 05:30, hour 5.
    EXPECT_EQ(Calendar::current().hour(Instant { 0 }), 5);
    // Restores TZ so later tests see the original zone. An empty saved value is restored as unset.
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
}
