#include <gtest/gtest.h>

#include "calendar/core/calendar_alert_rule.h"
#include "printers.h"

using namespace Qt::Literals::StringLiterals;

TEST(CalendarAlertRule, OccurrenceIdKeepsItsStoredNumberForm)
{
    struct Case {
        QString calendar, event;
        double unix;
        QString expected;
    };
    const Case cases[] = {
        { u"a"_s, u"b"_s, 0, u"a|b|0.0"_s }, { u"CAL-1"_s, u"EV-9"_s, 90, u"CAL-1|EV-9|90.0"_s },
        { u"CAL-1"_s, u"EV-9"_s, 90.5, u"CAL-1|EV-9|90.5"_s },
        { u"a"_s, u"b"_s, 90.25, u"a|b|90.25"_s }, { u""_s, u""_s, 90, u"||90.0"_s },
        { u"c"_s, u"e"_s, 1718452800, u"c|e|1718452800.0"_s }, // June 2024, no exponent
        { u"c"_s, u"e"_s, 1e21, u"c|e|1000000000000000000000.0"_s },
        { u"c|x"_s, u"e"_s, -1, u"c|x|e|-1.0"_s }, // bars are taken as they are
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            CalendarAlertRule::occurrenceId(c.calendar, c.event, Instant::fromUnixSeconds(c.unix)),
            c.expected)
            << c.unix;
}

TEST(CalendarAlertRule, NumberFormIsTheShortestRoundTrip)
{
    EXPECT_EQ(CalendarAlertRule::unixSecondsText(0.1), u"0.1"_s);
    EXPECT_EQ(CalendarAlertRule::unixSecondsText(1e-7), u"0.0000001"_s);
    EXPECT_EQ(CalendarAlertRule::unixSecondsText(1718452800.5), u"1718452800.5"_s);
}

TEST(CalendarAlertRule, FractionsSurviveTheEpochShift)
{
    // Instants count from 2001; the identifier counts from 1970.
    const Instant start { 90.25 };
    EXPECT_EQ(CalendarAlertRule::occurrenceId(u"a"_s, u"b"_s, start), u"a|b|978307290.25"_s);
}

TEST(CalendarAlertRule, DueInTheHalfOpenFiveMinuteWindow)
{
    const Instant start { 1000000 };
    struct Case {
        double offset;
        bool allDay, delivered, due;
    };
    const Case cases[] = {
        { -300, false, false, true },
        { -300.001, false, false, false },
        { -0.001, false, false, true },
        { 0, false, false, false },
        { 60, false, false, false },
        { -120, true, false, false },
        { -120, false, true, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarAlertRule::isDue(start, c.allDay, start + c.offset, c.delivered), c.due)
            << c.offset << " allDay " << c.allDay << " delivered " << c.delivered;
}
