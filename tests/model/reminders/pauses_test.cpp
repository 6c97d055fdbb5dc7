// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>

#include <gtest/gtest.h>

#include "model/reminders/pauses.h"
#include "support/test_calendars.h"

namespace
{

Instant instant(const char *isoUtc)
{
    QDateTime t
        = QDateTime::fromString(QString::fromLatin1(isoUtc) + QLatin1Char('Z'), Qt::ISODate);
    return Instant::fromUnixSeconds(double(t.toSecsSinceEpoch()));
}

TEST(PausesTest, ForTodayEndsAtTheNextStartOfDayAcrossDstAndSkippedMidnight)
{
    struct Case {
        const char *zone;
        const char *now;
        const char *expected;
    };
    const Case cases[] = {
        { "UTC", "2026-06-01T23:59:00", "2026-06-02T00:00:00" },
        // London springs forward on 29 March: the next midnight is BST.
        { "Europe/London", "2026-03-29T10:00:00", "2026-03-29T23:00:00" },
        { "Europe/London", "2026-03-28T12:00:00", "2026-03-29T00:00:00" },
        // London falls back on 25 October: that day has 25 hours.
        { "Europe/London", "2026-10-25T00:30:00", "2026-10-26T00:00:00" },
        // São Paulo skipped midnight on 4 November 2018: the day began at 01:00 (−02).
        { "America/Sao_Paulo", "2018-11-03T15:00:00", "2018-11-04T03:00:00" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Pauses::forToday(instant(c.now), zone(QString::fromLatin1(c.zone))),
            instant(c.expected))
            << c.zone << " " << c.now;
}

TEST(PausesTest, TheLongestPauseIsTheDayOrLateInTheEveningTheHour)
{
    const Calendar utc = zone(QStringLiteral("UTC"));
    EXPECT_EQ(
        Pauses::longestFrom(instant("2026-06-01T10:00:00"), utc), instant("2026-06-02T00:00:00"));
    EXPECT_EQ(
        Pauses::longestFrom(instant("2026-06-01T23:30:00"), utc), instant("2026-06-02T00:30:00"));
}

} // namespace
