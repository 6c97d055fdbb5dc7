#include <gtest/gtest.h>

#include "platform/ical/ical_event_file.h"
#include "support/qt_printers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

IcalReadContext berlinContext()
{
    return { *Calendar::forTimeZone(u"Europe/Berlin"_s), {} };
}

QStringList eventIds(const IcalEventFile &file)
{
    ExpansionBudget budget = ExpansionBudget::unlimited();
    QStringList ids;
    for (const StoreOccurrence &o : file.occurrences(Instant { -1e10 }, Instant { 1e10 }, u"cal"_s,
             u"fallback"_s, ExpansionLimits {}, budget))
        ids << o.eventId;
    return ids;
}

} // namespace

TEST(IcalEventFile, ReadsOnlyTheBytesItIsGiven)
{
    // A view into a larger buffer has no terminating NUL: whatever follows it in memory
    // is not part of the file.
    const QByteArray storage = "BEGIN:VEVENT\r\nUID:inside\r\nDTSTART:20260313T090000Z\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nUID:beyond\r\nDTSTART:20260313T100000Z\r\n"
                               "END:VEVENT\r\n";
    const qsizetype firstEvent = storage.indexOf("BEGIN:VEVENT", 1);
    const std::optional<IcalEventFile> file = IcalEventFile::parse(
        QByteArray::fromRawData(storage.constData(), firstEvent), berlinContext());
    ASSERT_TRUE(file);
    EXPECT_EQ(eventIds(*file), QStringList { u"inside"_s });

    // Cut inside a property: the event has no usable start, and nothing past the cut counts.
    const QByteArray truncated = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2026"
                                 "0313T090000Z\r\nUID:beyond\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_FALSE(IcalEventFile::parse(
        QByteArray::fromRawData(truncated.constData(), truncated.indexOf("0313")),
        berlinContext()));
}

TEST(IcalEventFile, WeekdayOrdinalsAPeriodCannotHoldKeepOnlyTheFirstInstance)
{
    // libical searches such rules for tens of seconds inside one call: they must never
    // reach it. Each keeps its DTSTART (a Wednesday, outside every rule here); rules that
    // can match still expand, to DTSTART and COUNT more.
    const struct {
        const char *name;
        QByteArray rule;
        int instances;
    } cases[] = {
        { "sixth-last Friday of a month", "FREQ=MONTHLY;BYDAY=-6FR", 1 },
        { "sixth Monday of March", "FREQ=YEARLY;BYMONTH=3;BYDAY=6MO", 1 },
        { "one impossible, one possible", "FREQ=MONTHLY;BYDAY=-6FR,-1FR;COUNT=3", 4 },
        { "fifth Friday", "FREQ=MONTHLY;BYDAY=5FR;COUNT=2", 3 },
    };
    for (const auto &c : cases) {
        const QByteArray text
            = "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Europe/Berlin:20240131T100000"
              "\r\nRRULE:"
            + c.rule + "\r\nEND:VEVENT\r\n";
        const std::optional<IcalEventFile> file = IcalEventFile::parse(text, berlinContext());
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(eventIds(*file).size(), c.instances) << c.name;
    }
}

TEST(IcalEventFile, SaysWhyBytesHoldNoEvent)
{
    const QByteArray event = "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260313T090000Z\r\nEND:VEVENT\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        SkippedFile::Reason reason;
    } cases[] = {
        { "nothing", "", SkippedFile::Reason::empty },
        { "blank lines", "\r\n \r\n\t\n", SkippedFile::Reason::empty },
        { "a NUL", "BEGIN:VCALENDAR\r\n" + event + QByteArray(1, '\0') + "END:VCALENDAR\r\n",
            SkippedFile::Reason::binary },
        { "control bytes", "\x89PNG\r\n\x1a\n\x01\x02", SkippedFile::Reason::binary },
        { "prose", "this is not a calendar", SkippedFile::Reason::malformed },
        { "an event without a start",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
            SkippedFile::Reason::malformed },
        { "a task only",
            "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nSUMMARY:Task\r\nEND:VTODO\r\n"
            "END:VCALENDAR\r\n",
            SkippedFile::Reason::noEvents },
        { "a zone nothing names",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Mars/Olympus:"
            "20260313T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
            SkippedFile::Reason::unknownTimeZone },
        { "an extra date in a zone nothing names",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260313T090000Z\r\n"
            "RDATE;TZID=(UTC+04:00) Nowhere:20260314T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
            SkippedFile::Reason::unknownTimeZone },
    };
    for (const auto &c : cases) {
        SkippedFile::Reason why = SkippedFile::Reason::unreadable;
        EXPECT_FALSE(IcalEventFile::parse(c.bytes, berlinContext(), &why)) << c.name;
        EXPECT_EQ(why, c.reason) << c.name;
    }
}

TEST(IcalEventFile, TextThatIsNotUtf8IsReadAsLatin1)
{
    const struct {
        const char *name;
        QByteArray summary;
        QString expected;
    } cases[] = {
        { "Latin-1", "Caf\xe9 M\xfcller", u"Café Müller"_s },
        { "UTF-8", "Caf\xc3\xa9 M\xc3\xbcller", u"Café Müller"_s },
        { "UTF-8 cut in a character", "Caf\xc3", u"CafÃ"_s },
    };
    for (const auto &c : cases) {
        const QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nSUMMARY:" + c.summary
            + "\r\nDTSTART:20260313T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const std::optional<IcalEventFile> file = IcalEventFile::parse(text, berlinContext());
        ASSERT_TRUE(file) << c.name;
        ExpansionBudget budget = ExpansionBudget::unlimited();
        const QList<StoreOccurrence> found = file->occurrences(
            Instant { -1e10 }, Instant { 1e10 }, u"cal"_s, u"e"_s, ExpansionLimits {}, budget);
        ASSERT_EQ(found.size(), 1) << c.name;
        EXPECT_EQ(found[0].title, c.expected) << c.name;
    }
}

// libical works out a zone's changes from its first start before any expansion budget
// applies: a zone rule repeating more often than a real zone changes would keep the reader
// busy for hours, so the file is refused before libical sees the zone; rules real zones
// use are read.
TEST(IcalEventFile, ZonesThatChangeTooOftenAreRefusedAsTooComplex)
{
    const struct {
        const char *name;
        QByteArray rule;
        bool read;
    } cases[] = {
        { "every second since 1601", "FREQ=SECONDLY", false },
        { "every minute", "FREQ=MINUTELY", false },
        { "every hour", "FREQ=HOURLY", false },
        { "every day", "FREQ=DAILY", false },
        { "yearly, but each second of three hours",
            "FREQ=YEARLY;BYMONTH=3;BYHOUR=1,2,3;BYSECOND=0,1", false },
        { "yearly, every minute of a day",
            "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1;BYMINUTE=0,1,2,3,4,"
            "5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
            "25,26,27,28,29",
            false },
        { "yearly on a day that never comes", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", false },
        { "last Sunday of March", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", true },
        { "last Sunday of March at 2:00", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=2;BYMINUTE=0",
            true },
        { "second Sunday of March, by days of the month",
            "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8,9,10,11,12,13,14;BYDAY=SU", true },
        { "monthly", "FREQ=MONTHLY;BYMONTHDAY=1", true },
    };
    for (const auto &c : cases) {
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Loop\r\n"
                                "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:"
            + c.rule
            + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
              "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Loop:20261216T090000\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n";
        SkippedFile::Reason why = SkippedFile::Reason::unreadable;
        const std::optional<IcalEventFile> file = IcalEventFile::parse(text, berlinContext(), &why);
        ASSERT_EQ(file.has_value(), c.read) << c.name;
        if (!c.read)
            EXPECT_EQ(why, SkippedFile::Reason::tooComplex) << c.name;
        else
            EXPECT_EQ(eventIds(*file), QStringList { u"e"_s }) << c.name;
    }
}

namespace
{
// Each occurrence as "start in UTC, length in minutes, title".
QStringList described(const QList<StoreOccurrence> &found)
{
    QStringList lines;
    for (const StoreOccurrence &o : found) {
        lines << u"%1 %2m %3"_s.arg(o.start.toDateTime().toUTC().toString(u"yyyy-MM-dd hh:mm"_s))
                     .arg(qRound((o.end - o.start) / 60))
                     .arg(o.title.value_or(QString()));
    }
    lines.sort();
    return lines;
}

QByteArray calendarOf(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// A zone as Exchange writes it: the change's hour in the rule, history from 1601.
const QByteArray kExchangeZone = "BEGIN:VTIMEZONE\r\nTZID:Exchange Berlin\r\n"
                                 "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\n"
                                 "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                 "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;BYHOUR=3;BYMINUTE=0\r\n"
                                 "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\n"
                                 "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                                 "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=2;BYMINUTE=0\r\n"
                                 "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
} // namespace

Instant utc(const char *text)
{
    return Instant::fromDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

// Starts every `minutes` from `first` (UTC) within one day from `from`, up to `last`.
QStringList every(const char *first, int minutes, const char *from, const char *last,
    const QString &title, QList<int> hours = {})
{
    QStringList lines;
    for (Instant at = utc(first); at <= utc(last); at = at + minutes * 60.0) {
        const QDateTime when = at.toDateTime().toUTC();
        if (at >= utc(from) && at < utc(from) + 86400.0
            && (hours.isEmpty() || hours.contains(when.time().hour())))
            lines << u"%1 0m %2"_s.arg(when.toString(u"yyyy-MM-dd hh:mm"_s), title);
    }
    lines.sort();
    return lines;
}

// The shapes calendar programs write, each with its occurrences worked out from RFC 5545
// for a user in Berlin and one in New York (times in UTC). An UNTIL is the last instance
// allowed, compared in the start's zone; an all-day instance begins at the user's midnight.
TEST(IcalEventFile, ReadsTheShapesCalendarProgramsWrite)
{
    // A whole number of intervals from the start, in absolute time, whatever DST did.
    const QStringList kEvery243Minutes = every(
        "2026-01-05T08:00:00Z", 243, "2026-07-01T00:00:00Z", "2026-07-02T00:00:00Z", u"Odd"_s);
    // 9:00 to 16:40 in Berlin, 8:00 to 15:40 UTC in winter.
    const QStringList kEvery20MinutesBerlin
        = every("2026-03-02T08:00:00Z", 20, "2026-03-04T00:00:00Z", "2026-03-05T00:00:00Z",
            u"Check"_s, { 8, 9, 10, 11, 12, 13, 14, 15 });
    const struct {
        const char *name;
        QByteArray body;
        QStringList berlin;
        QStringList newYork; // empty: as in Berlin
        const char *from = nullptr; // UTC, a day's window in place of January to July
    } cases[] = {
        { "UNTIL at the last meeting, east of UTC",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Daily\r\nDTSTART;TZID=Europe/"
            "Berlin:20260105T100000\r\n"
            "DTEND;TZID=Europe/Berlin:20260105T103000\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260109T090000Z\r\nEND:VEVENT\r\n",
            { u"2026-01-05 09:00 30m Daily"_s, u"2026-01-06 09:00 30m Daily"_s,
                u"2026-01-07 09:00 30m Daily"_s, u"2026-01-08 09:00 30m Daily"_s,
                u"2026-01-09 09:00 30m Daily"_s },
            {} },
        { "a series split one second before a meeting, west of UTC",
            "BEGIN:VEVENT\r\nUID:old\r\nSUMMARY:Old\r\n"
            "DTSTART;TZID=America/New_York:20260105T100000\r\n"
            "DTEND;TZID=America/New_York:20260105T110000\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260107T145959Z\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:new\r\nSUMMARY:New\r\n"
            "DTSTART;TZID=America/New_York:20260107T100000\r\n"
            "DTEND;TZID=America/New_York:20260107T110000\r\n"
            "RRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n",
            { u"2026-01-05 15:00 60m Old"_s, u"2026-01-06 15:00 60m Old"_s,
                u"2026-01-07 15:00 60m New"_s, u"2026-01-08 15:00 60m New"_s },
            {} },
        { "an all-day series to a date",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Trip\r\nDTSTART;VALUE=DATE:20260105\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260107\r\nEND:VEVENT\r\n",
            { u"2026-01-04 23:00 1440m Trip"_s, u"2026-01-05 23:00 1440m Trip"_s,
                u"2026-01-06 23:00 1440m Trip"_s },
            { u"2026-01-05 05:00 1440m Trip"_s, u"2026-01-06 05:00 1440m Trip"_s,
                u"2026-01-07 05:00 1440m Trip"_s } },
        { "a floating series to a floating time",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Walk\r\nDTSTART:20260105T100000\r\n"
            "DURATION:PT1H\r\nRRULE:FREQ=DAILY;UNTIL=20260107T100000\r\nEND:VEVENT\r\n",
            { u"2026-01-05 09:00 60m Walk"_s, u"2026-01-06 09:00 60m Walk"_s,
                u"2026-01-07 09:00 60m Walk"_s },
            { u"2026-01-05 15:00 60m Walk"_s, u"2026-01-06 15:00 60m Walk"_s,
                u"2026-01-07 15:00 60m Walk"_s } },
        { "extra dates as periods, by end and by length",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Clinic\r\nDTSTART;TZID=Europe/"
            "Berlin:20260105T100000\r\n"
            "DTEND;TZID=Europe/Berlin:20260105T110000\r\n"
            "RDATE;VALUE=PERIOD:20260107T150000Z/20260107T170000Z\r\n"
            "RDATE;VALUE=PERIOD;TZID=Europe/Berlin:20260108T090000/PT30M\r\nEND:VEVENT\r\n",
            { u"2026-01-05 09:00 60m Clinic"_s, u"2026-01-07 15:00 120m Clinic"_s,
                u"2026-01-08 08:00 30m Clinic"_s },
            {} },
        { "this and following instances changed",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Standup\r\nDTSTART;TZID=Europe/"
            "Berlin:20260105T100000\r\n"
            "DTEND;TZID=Europe/Berlin:20260105T110000\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Late standup\r\n"
            "RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20260107T100000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260107T110000\r\n"
            "DTEND;TZID=Europe/Berlin:20260107T113000\r\nEND:VEVENT\r\n",
            { u"2026-01-05 09:00 60m Standup"_s, u"2026-01-06 09:00 60m Standup"_s,
                u"2026-01-07 10:00 30m Late standup"_s, u"2026-01-08 10:00 30m Late standup"_s,
                u"2026-01-09 10:00 30m Late standup"_s },
            {} },
        { "one event written twice: the highest SEQUENCE, then the latest DTSTAMP",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:First\r\nSEQUENCE:1\r\nDTSTAMP:20251201T000000Z\r\n"
            "DTSTART:20260105T090000Z\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Older\r\nSEQUENCE:0\r\nDTSTAMP:20251215T000000Z\r\n"
            "DTSTART:20260105T120000Z\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Latest\r\nSEQUENCE:1\r\nDTSTAMP:20251210T000000Z\r\n"
            "DTSTART:20260105T140000Z\r\nEND:VEVENT\r\n",
            { u"2026-01-05 14:00 0m Latest"_s }, {} },
        { "an all-day series overridden by a time (Outlook)",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260105\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE:20260106T230000Z\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Moved holiday\r\n"
            "RECURRENCE-ID;TZID=W. Europe Standard Time:20260106T000000\r\n"
            "DTSTART;VALUE=DATE:20260106\r\nEND:VEVENT\r\n",
            { u"2026-01-04 23:00 1440m Holiday"_s, u"2026-01-05 23:00 1440m Moved holiday"_s },
            { u"2026-01-05 05:00 1440m Holiday"_s, u"2026-01-06 05:00 1440m Moved holiday"_s } },
        { "Windows zone names without a VTIMEZONE",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Pacific\r\n"
            "DTSTART;TZID=Pacific Standard Time:20260105T090000\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Europe\r\n"
            "DTSTART;TZID=W. Europe Standard Time:20260705T090000\r\nEND:VEVENT\r\n",
            { u"2026-01-05 17:00 0m Pacific"_s, u"2026-07-05 07:00 0m Europe"_s }, {} },
        { "a zone whose rules give the hour of the change",
            kExchangeZone
                + "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Winter\r\n"
                  "DTSTART;TZID=Exchange Berlin:20260105T100000\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Summer\r\n"
                  "DTSTART;TZID=Exchange Berlin:20260701T100000\r\nEND:VEVENT\r\n",
            { u"2026-01-05 09:00 0m Winter"_s, u"2026-07-01 08:00 0m Summer"_s }, {} },
        { "an override of an excluded instance, and one older than the series",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Sync\r\nSEQUENCE:2\r\n"
            "DTSTART;TZID=Europe/Berlin:20260105T100000\r\nDURATION:PT1H\r\n"
            "RRULE:FREQ=DAILY;COUNT=4\r\nEXDATE;TZID=Europe/Berlin:20260106T100000\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Moved\r\nSEQUENCE:2\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260106T100000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260106T150000\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Old move\r\nSEQUENCE:1\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260107T100000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260107T160000\r\nDURATION:PT1H\r\nEND:VEVENT\r\n",
            { u"2026-01-05 09:00 60m Sync"_s, u"2026-01-07 09:00 60m Sync"_s,
                u"2026-01-08 09:00 60m Sync"_s },
            {} },
        { "a date excluding a timed series' day, on the series' clock",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Late\r\n"
            "DTSTART;TZID=Europe/Berlin:20260105T003000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;VALUE=DATE:20260106\r\nEND:VEVENT\r\n",
            { u"2026-01-04 23:30 30m Late"_s, u"2026-01-06 23:30 30m Late"_s }, {} },
        { "an all-day series to a time at the end of its last day (Google)",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Trip\r\nDTSTART;VALUE=DATE:20260105\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260107T235959Z\r\nEND:VEVENT\r\n",
            { u"2026-01-04 23:00 1440m Trip"_s, u"2026-01-05 23:00 1440m Trip"_s,
                u"2026-01-06 23:00 1440m Trip"_s },
            { u"2026-01-05 05:00 1440m Trip"_s, u"2026-01-06 05:00 1440m Trip"_s,
                u"2026-01-07 05:00 1440m Trip"_s } },
        { "an all-day series to the midnight its last day begins (Outlook)",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Trip\r\nDTSTART;VALUE=DATE:20260105\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260107T000000Z\r\nEND:VEVENT\r\n",
            { u"2026-01-04 23:00 1440m Trip"_s, u"2026-01-05 23:00 1440m Trip"_s,
                u"2026-01-06 23:00 1440m Trip"_s },
            { u"2026-01-05 05:00 1440m Trip"_s, u"2026-01-06 05:00 1440m Trip"_s,
                u"2026-01-07 05:00 1440m Trip"_s } },
        { "a day's length across the spring change is one day of the clock",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Retreat\r\n"
            "DTSTART;TZID=Europe/Berlin:20260328T120000\r\nDURATION:P1D\r\nEND:VEVENT\r\n",
            { u"2026-03-28 11:00 1380m Retreat"_s }, {} },
        { "zone names with a program's prefix or a display name, and no VTIMEZONE",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Auckland\r\n"
            "DTSTART;TZID=/softwarestudio.org/Olson_20011030_5/Pacific/Auckland:20260105T090000"
            "\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Berlin\r\n"
            "DTSTART;TZID=/mozilla.org/20070129_1/Europe/Berlin:20260105T100000\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Eastern\r\n"
            "DTSTART;TZID=\"(UTC-05:00) Eastern Time (US & Canada)\":20260105T090000\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Vienna\r\n"
            "DTSTART;TZID=\"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna\":"
            "20260706T090000\r\nEND:VEVENT\r\n",
            { u"2026-01-04 20:00 0m Auckland"_s, u"2026-01-05 09:00 0m Berlin"_s,
                u"2026-01-05 14:00 0m Eastern"_s, u"2026-07-06 07:00 0m Vienna"_s },
            {} },
        { "every five hours from January, in June",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Dose\r\n"
            "DTSTART;TZID=America/New_York:20260105T090000\r\n"
            "RRULE:FREQ=HOURLY;INTERVAL=5\r\nEND:VEVENT\r\n",
            { u"2026-06-01 01:00 0m Dose"_s, u"2026-06-01 06:00 0m Dose"_s,
                u"2026-06-01 11:00 0m Dose"_s, u"2026-06-01 16:00 0m Dose"_s,
                u"2026-06-01 21:00 0m Dose"_s },
            {}, "2026-06-01T00:00:00Z" },
        { "every 243 minutes from January, in July",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Odd\r\n"
            "DTSTART;TZID=Europe/Berlin:20260105T090000\r\nRRULE:FREQ=MINUTELY;INTERVAL=243\r\n"
            "END:VEVENT\r\n",
            kEvery243Minutes, {}, "2026-07-01T00:00:00Z" },
        { "every 20 minutes from 9:00 to 16:40 (MINUTELY with BYHOUR)",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Check\r\n"
            "DTSTART;TZID=Europe/Berlin:20260302T090000\r\n"
            "RRULE:FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16\r\nEND:VEVENT\r\n",
            kEvery20MinutesBerlin, {}, "2026-03-04T00:00:00Z" },
        { "twice an hour, every four hours, six times (HOURLY with BYMINUTE and COUNT)",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Stretch\r\n"
            "DTSTART;TZID=Europe/Berlin:20260302T090000\r\n"
            "RRULE:FREQ=HOURLY;INTERVAL=4;BYMINUTE=0,30;COUNT=6\r\nEND:VEVENT\r\n",
            { u"2026-03-02 08:00 0m Stretch"_s, u"2026-03-02 08:30 0m Stretch"_s,
                u"2026-03-02 12:00 0m Stretch"_s, u"2026-03-02 12:30 0m Stretch"_s,
                u"2026-03-02 16:00 0m Stretch"_s, u"2026-03-02 16:30 0m Stretch"_s },
            {} },
        { "a series that ended long ago beside an appointment",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Pill\r\nDTSTART:20000101T080000Z\r\n"
            "RRULE:FREQ=DAILY;COUNT=6000\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Dentist\r\nDTSTART:20260105T080000Z\r\n"
            "END:VEVENT\r\n",
            { u"2026-01-05 08:00 0m Dentist"_s }, {} },
    };
    const Instant from = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 1, 1);
    const Instant to = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 8, 1);
    for (const auto &c : cases) {
        for (const char *zone : { "Europe/Berlin", "America/New_York" }) {
            const IcalReadContext context { *Calendar::forTimeZone(QString::fromLatin1(zone)), {} };
            const std::optional<IcalEventFile> file
                = IcalEventFile::parse(calendarOf(c.body), context);
            ASSERT_TRUE(file) << c.name << " in " << zone;
            ExpansionBudget budget = ExpansionBudget::unlimited();
            const Instant first = c.from ? utc(c.from) : from;
            const Instant end = c.from ? first + 86400.0 : to;
            const QStringList found = described(
                file->occurrences(first, end, u"cal"_s, u"fallback"_s, ExpansionLimits {}, budget));
            const bool berlin = QByteArray(zone) == "Europe/Berlin";
            const QStringList &expected = berlin || c.newYork.isEmpty() ? c.berlin : c.newYork;
            EXPECT_EQ(found, expected) << c.name << " in " << zone;
            EXPECT_FALSE(budget.ranOut) << c.name;
        }
    }
}

TEST(IcalEventFile, ReadsEveryCalendarOfAStreamFile)
{
    // libical's stream files and some exports put calendars one after another; the second
    // has a zone of its own.
    const QByteArray text = calendarOf("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:One\r\n"
                                       "DTSTART:20260105T090000Z\r\nEND:VEVENT\r\n")
        + calendarOf(kExchangeZone
            + "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Two\r\n"
              "DTSTART;TZID=Exchange Berlin:20260706T100000\r\nEND:VEVENT\r\n");
    const std::optional<IcalEventFile> file = IcalEventFile::parse(text, berlinContext());
    ASSERT_TRUE(file);
    ExpansionBudget budget = ExpansionBudget::unlimited();
    EXPECT_EQ(described(file->occurrences(Instant { -1e10 }, Instant { 1e10 }, u"cal"_s, u"f"_s,
                  ExpansionLimits {}, budget)),
        (QStringList { u"2026-01-05 09:00 0m One"_s, u"2026-07-06 08:00 0m Two"_s }));
}

TEST(IcalEventFile, AnExpansionCutShortSaysSo)
{
    const std::optional<IcalEventFile> file
        = IcalEventFile::parse(calendarOf("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T090000Z\r\n"
                                          "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"),
            berlinContext());
    ASSERT_TRUE(file);
    const Instant from = Instant::fromUnixSeconds(1767225600); // 2026-01-01 00:00 UTC
    const struct {
        const char *name;
        ExpansionLimits limits;
        bool ranOut;
    } cases[] = {
        { "within its budget", {}, false },
        { "out of steps", { .stepsPerFile = 10 }, true },
        { "out of CPU time", { .cpuMillisecondsPerFile = 0 }, true },
    };
    for (const auto &c : cases) {
        ExpansionBudget budget = ExpansionBudget::of(c.limits);
        file->occurrences(from, from + 31 * 86400.0, u"cal"_s, u"f"_s, c.limits, budget);
        EXPECT_EQ(budget.ranOut, c.ranOut) << c.name;
    }
}

// A month of a frequent series is shown whole, or, past what a page can hold, named for
// what it is rather than cut short in silence.
TEST(IcalEventFile, AMonthOfAFrequentSeriesIsWholeOrSaysWhy)
{
    const struct {
        const char *name;
        QByteArray rule;
        qsizetype instances; // 0: too many
    } cases[] = {
        // 31 days of 48 in UTC: steps of the same length across the spring change.
        { "every 30 minutes", "FREQ=MINUTELY;INTERVAL=30", 31 * 48 },
        { "every minute", "FREQ=MINUTELY", 0 },
        { "every second", "FREQ=SECONDLY", 0 },
    };
    const Instant from = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 3, 1);
    const Instant to = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 4, 1);
    for (const auto &c : cases) {
        const std::optional<IcalEventFile> file = IcalEventFile::parse(
            calendarOf("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=Europe/Berlin:20260101T000000\r\n"
                       "RRULE:"
                + c.rule + "\r\nEND:VEVENT\r\n"),
            berlinContext());
        ASSERT_TRUE(file) << c.name;
        ExpansionBudget budget = ExpansionBudget::of(ExpansionLimits {});
        const QList<StoreOccurrence> found
            = file->occurrences(from, to, u"cal"_s, u"f"_s, ExpansionLimits {}, budget);
        if (c.instances > 0) {
            EXPECT_EQ(found.size(), c.instances) << c.name;
            EXPECT_FALSE(budget.ranOut) << c.name;
        } else {
            EXPECT_TRUE(budget.ranOut) << c.name;
            EXPECT_EQ(budget.shortfall, SkippedFile::Reason::tooManyOccurrences) << c.name;
        }
    }
}

// What a window costs follows the window, not the series' past: a long series that ended
// before it, or one that began decades ago, takes a few steps.
TEST(IcalEventFile, ALongSeriesCostsItsWindowNotItsPast)
{
    const struct {
        const char *name;
        QByteArray rule;
        qsizetype instances;
    } cases[] = {
        { "ended in 2016", "FREQ=DAILY;COUNT=6000", 0 },
        { "a hundred thousand days", "FREQ=DAILY;COUNT=100000", 31 },
        { "weekly, a hundred thousand weeks", "FREQ=WEEKLY;INTERVAL=2;COUNT=100000", 2 },
        { "twice a month, ended", "FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=400", 0 },
        { "twice a month, going on", "FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=1000", 2 },
        { "hourly for thirty years", "FREQ=HOURLY;INTERVAL=24;COUNT=11000", 31 },
        { "every morning hour for twenty years, ended", "FREQ=HOURLY;BYHOUR=8,9,10;COUNT=21000",
            0 },
        { "every morning hour for thirty years", "FREQ=HOURLY;BYHOUR=8;COUNT=11000", 31 },
    };
    const Instant from = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 3, 1);
    const ExpansionLimits limits { .stepsPerFile = 100 };
    for (const auto &c : cases) {
        const std::optional<IcalEventFile> file = IcalEventFile::parse(
            calendarOf("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20000101T080000Z\r\nRRULE:" + c.rule
                + "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260305T080000Z\r\n"
                  "END:VEVENT\r\n"),
            berlinContext());
        ASSERT_TRUE(file) << c.name;
        ExpansionBudget budget = ExpansionBudget::of(limits);
        const QList<StoreOccurrence> found
            = file->occurrences(from, from + 31 * 86400.0, u"cal"_s, u"f"_s, limits, budget);
        EXPECT_FALSE(budget.ranOut) << c.name;
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                      [](const StoreOccurrence &o) { return o.eventId == u"a"; }),
            c.instances)
            << c.name;
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                      [](const StoreOccurrence &o) { return o.eventId == u"b"; }),
            1)
            << c.name;
    }
}

// libical frees nested components recursively: a file nesting them far past any real
// calendar is refused before libical reads it, however it writes its lines.
TEST(IcalEventFile, ComponentsNestedTooDeeplyAreRefusedUnread)
{
    const auto nested = [](int depth, const QByteArray &begin, const QByteArray &end) {
        QByteArray text
            = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260313T090000Z\r\n";
        text.reserve(depth * (begin.size() + end.size()) + 200);
        for (int i = 0; i < depth; ++i)
            text += begin;
        for (int i = 0; i < depth; ++i)
            text += end;
        return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const struct {
        const char *name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        { "an alarm in an event", nested(1, "BEGIN:VALARM\r\n", "END:VALARM\r\n"), true },
        { "fifty levels", nested(50, "BEGIN:X-A\r\n", "END:X-A\r\n"), true },
        { "262,000 levels", nested(262000, "BEGIN:A\n", "END:A\n"), false },
        { "lower case, folded, with parameters", nested(5000, "beg\r\n in;x=1 :A\r\n", "END:A\r\n"),
            false },
        { "closed by names it never opened", nested(5000, "BEGIN:A\r\n", "END:B\r\n"), false },
        { "never closed", nested(5000, "BEGIN:A\r\n", ""), false },
        { "opened and closed in turn", nested(5000, "BEGIN:A\r\nEND:A\r\n", ""), true },
    };
    for (const auto &c : cases) {
        SkippedFile::Reason why = SkippedFile::Reason::unreadable;
        const std::optional<IcalEventFile> file
            = IcalEventFile::parse(c.bytes, berlinContext(), &why);
        EXPECT_EQ(file.has_value(), c.read) << c.name;
        if (!c.read) {
            EXPECT_EQ(why, SkippedFile::Reason::tooDeeplyNested) << c.name;
        }
    }
}
