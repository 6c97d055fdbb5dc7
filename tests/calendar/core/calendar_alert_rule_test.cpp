// SPDX-License-Identifier: GPL-3.0-or-later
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

// Every UID a calendar program writes stands in the identifier as written; one longer than
// any program writes stands as a digest of itself, the same at every read, so a megabyte of
// UID costs each occurrence no more than a real one.
TEST(CalendarAlertRule, AnAbsurdlyLongUidStandsAsItsDigest)
{
    const QString exchange = u"040000008200E00074C5B7101A82E008"_s + QString(170, u'A');
    const QString longest(CalendarAlertRule::kEventIdMaximum, u'U');
    const Instant start = Instant::fromUnixSeconds(90);
    for (const QString &uid : { u"b1f3c2e0-7d5a-4c9e-9a51-0c8e2f6d4b7a"_s,
             u"6tq3uf9ltfm1bc5rj8s1qsb2tn_20260310T090000Z@google.com"_s, exchange, longest })
        EXPECT_EQ(
            CalendarAlertRule::occurrenceId(u"cal"_s, uid, start), u"cal|"_s + uid + u"|90.0"_s);

    const QString absurd = QString(1'000'000, u'U');
    const QString id = CalendarAlertRule::occurrenceId(u"cal"_s, absurd, start);
    EXPECT_TRUE(id.startsWith(u"cal|sha256:"_s));
    EXPECT_TRUE(id.endsWith(u"|90.0"_s));
    EXPECT_EQ(id.size(), qsizetype(u"cal|sha256:"_s.size() + 64 + u"|90.0"_s.size()));
    EXPECT_EQ(id, CalendarAlertRule::occurrenceId(u"cal"_s, QString(absurd), start));
    EXPECT_NE(id, CalendarAlertRule::occurrenceId(u"cal"_s, absurd + u'V', start));
    EXPECT_NE(id, CalendarAlertRule::occurrenceId(u"cal"_s, longest + u'U', start));
    // The key of a key is itself.
    EXPECT_EQ(CalendarAlertRule::eventKey(CalendarAlertRule::eventKey(absurd)),
        CalendarAlertRule::eventKey(absurd));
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
