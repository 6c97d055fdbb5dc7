// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "model/time/calendar.h"
#include "model/time/day_span.h"

// A day's span must hold exactly the instants the calendar calls that day, clock
// changes included: scans over the history rely on it instead of converting each date.
TEST(DaySpanTest, HoldsExactlyTheInstantsOfTheDay)
{
    struct Case {
        const char *zone;
        int year, month, day;
        double hours;
    };
    const Case cases[] {
        { "Europe/Berlin", 2025, 6, 10, 24 },
        { "Europe/Berlin", 2025, 3, 30, 23 }, // spring forward at 02:00
        { "Europe/Berlin", 2025, 10, 26, 25 }, // fall back at 03:00
        { "America/Santiago", 2025, 9, 7, 23 }, // midnight does not exist: 00:00 → 01:00
        { "America/Santiago", 2025, 4, 5, 25 }, // midnight comes twice
        { "Pacific/Apia", 2011, 12, 29, 24 }, // the day before the skipped 30 December
        { "UTC", 2024, 12, 31, 24 }, // the year's last day
    };
    for (const Case &c : cases) {
        const auto calendar = Calendar::forTimeZone(QString::fromLatin1(c.zone));
        ASSERT_TRUE(calendar) << c.zone;
        const Instant noon = *calendar->date(c.year, c.month, c.day, 12);
        const auto span = DaySpan::of(noon, *calendar);
        ASSERT_TRUE(span) << c.zone << " " << c.month << "/" << c.day;
        EXPECT_DOUBLE_EQ(span->end - span->start, c.hours * 3600) << c.zone;
        for (double t = noon.seconds - 40 * 3600; t < noon.seconds + 40 * 3600; t += 450) {
            const Instant probe { t };
            EXPECT_EQ(span->contains(probe), calendar->isSameDay(probe, noon))
                << c.zone << " at " << (t - noon.seconds) / 3600 << " h from noon";
        }
        EXPECT_TRUE(span->contains(span->start));
        EXPECT_FALSE(span->contains(span->end));
        EXPECT_FALSE(span->contains(span->start - 0.001));
    }
}

TEST(DaySpanTest, NoneOutsideTheCalendarsRange)
{
    const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("UTC"));
    EXPECT_FALSE(DaySpan::of(Instant { std::numeric_limits<double>::quiet_NaN() }, calendar));
    EXPECT_FALSE(DaySpan::of(Instant { std::numeric_limits<double>::infinity() }, calendar));
}
