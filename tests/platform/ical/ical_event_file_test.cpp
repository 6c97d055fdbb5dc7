// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/ical/ical_event_file.h"
#include "support/qt_printers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Every parse in these tests reads with Berlin's calendar; the second member is left
// value-initialized, so nothing besides the calendar is supplied.
IcalReadContext berlinContext()
{
    return { *Calendar::forTimeZone(u"Europe/Berlin"_s), {} };
}

// Collects the eventId of every occurrence in a window of about 317 years either side of 1970,
// with an unlimited budget so nothing is cut off; a series contributes one id per instance, so the
// list's size counts instances.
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
    // Searching from position 1 skips the first BEGIN and finds the second, so firstEvent is the
    // length of the first event alone.
    const qsizetype firstEvent = storage.indexOf("BEGIN:VEVENT", 1);
    // QByteArray::fromRawData does not copy and puts no NUL after the cut, so the view is exactly
    // the first event while "beyond" still follows it in memory; parsing must stop at the view's
    // size.
    const std::optional<IcalEventFile> file = IcalEventFile::parse(
        QByteArray::fromRawData(storage.constData(), firstEvent), berlinContext());
    ASSERT_TRUE(file);
    EXPECT_EQ(eventIds(*file), QStringList { u"inside"_s });

    // Cut inside a property: the event has no usable start, and nothing past the cut counts.
    const QByteArray truncated = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2026"
                                 "0313T090000Z\r\nUID:beyond\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The view ends after "2026", so DTSTART holds only a year; the parse must fail rather than
    // borrow "0313T090000Z" from past the cut.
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
        // Counts include DTSTART itself, which matches none of these rules, so a possible rule
        // with COUNT=3 gives 4 and COUNT=2 gives 3, while an impossible ordinal alone gives 1.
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
        // Every occurrence carries the uid "e", so the number of ids is the number of instances
        // the file yields.
        EXPECT_EQ(eventIds(*file).size(), c.instances) << c.name;
    }
}

TEST(IcalEventFile, SaysWhyBytesHoldNoEvent)
{
    const QByteArray event = "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260313T090000Z\r\nEND:VEVENT\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        // The reason the parse must report. A NUL counts as binary even inside an otherwise
        // complete calendar, a task-only file is noEvents rather than malformed, and an unknown
        // zone on an RDATE alone is enough to refuse the file.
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
        // Starts at a reason no case expects, so a parse that fails without writing its reason
        // shows up as a mismatch.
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
        // In the last case the lone lead byte makes the summary invalid UTF-8, so the whole text
        // falls back to Latin-1 and that byte becomes "Ã" rather than being dropped.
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
        // With no RRULE the event has exactly one occurrence, whose title carries the decoded
        // summary.
        ExpansionBudget budget = ExpansionBudget::unlimited();
        const QList<StoreOccurrence> found = file->occurrences(
            Instant { -1e10 }, Instant { 1e10 }, u"cal"_s, u"e"_s, ExpansionLimits {}, budget);
        ASSERT_EQ(found.size(), 1) << c.name;
        EXPECT_EQ(found[0].title, c.expected) << c.name;
    }
}

// libical checks every time a rule's finer lists give, on every day it passes, inside one
// step: a rule whose days are filtered and whose times are many is refused before libical
// expands it; rules real calendars write are read.
TEST(IcalEventFile, RulesWhoseOneStepIsUnboundedAreRefusedAsTooComplex)
{
    // 24 hours × 30 minutes × 6 seconds gives 4,320 times inside each step of any rule that adds
    // these lists.
    const QByteArray everySecond = "BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,"
                                   "21,22,23;BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,"
                                   "17,18,19,20,21,22,23,24,25,26,27,28,29;BYSECOND=0,1,2,3,4,5";
    const struct {
        const char *name;
        QByteArray rule;
        // Every refused case joins a day filter (BYMONTH, BYMONTHDAY, BYDAY or BYYEARDAY) to many
        // times; the daily rule with the same times but no filter is read, as are rules with a
        // handful of times.
        bool read;
    } cases[] = {
        { "yearly, every list, positions",
            "FREQ=YEARLY;BYMONTH=1,6;BYMONTHDAY=1,15;BYDAY=MO,SU;" + everySecond
                + ";BYSETPOS=1,2,-1",
            false },
        { "weekly in February, every second", "FREQ=WEEKLY;BYMONTH=2;BYDAY=MO;" + everySecond,
            false },
        { "daily on a Monday 29 February, every second",
            "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;" + everySecond, false },
        { "hourly on a day of the year, every second",
            "FREQ=HOURLY;BYYEARDAY=60;BYMINUTE=0,10,20,30,40,50;BYSECOND=0,1,2,3,4,5,6,7,8,9,10,"
            "11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35",
            false },
        { "every second of every day", "FREQ=DAILY;" + everySecond, true },
        { "twice a day on two weekdays", "FREQ=DAILY;BYDAY=MO,WE;BYHOUR=9,14;BYMINUTE=0,30;COUNT=4",
            true },
        { "last weekday of the month", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=3",
            true },
        { "last weekday of March at 9 and 17",
            "FREQ=YEARLY;BYMONTH=3;BYDAY=MO,TU,WE,TH,FR;BYHOUR=9,17;BYSETPOS=-1;COUNT=2", true },
    };
    for (const auto &c : cases) {
        const QByteArray text
            = "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Europe/Berlin:20260105T090000\r\nRRULE:"
            + c.rule + "\r\nEND:VEVENT\r\n";
        // The same sentinel as above, so a refusal must name tooComplex itself.
        SkippedFile::Reason why = SkippedFile::Reason::unreadable;
        const std::optional<IcalEventFile> file = IcalEventFile::parse(text, berlinContext(), &why);
        // Read cases are only checked to parse; refused ones must also give the reason.
        EXPECT_EQ(file.has_value(), c.read) << c.name;
        if (!c.read) {
            EXPECT_EQ(why, SkippedFile::Reason::tooComplex) << c.name;
        }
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
        // The zone's only observance starts in 1601 and keeps +0100 on both sides, so only the
        // rule's frequency differs between cases; the December event uses that zone, so a file
        // that is read yields exactly one occurrence.
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Loop\r\n"
                                "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:"
            + c.rule
            + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
              "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Loop:20261216T090000\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n";
        SkippedFile::Reason why = SkippedFile::Reason::unreadable;
        const std::optional<IcalEventFile> file = IcalEventFile::parse(text, berlinContext(), &why);
        // ASSERT rather than EXPECT, so eventIds is never called on an empty optional.
        ASSERT_EQ(file.has_value(), c.read) << c.name;
        if (!c.read)
            EXPECT_EQ(why, SkippedFile::Reason::tooComplex) << c.name;
        else
            EXPECT_EQ(eventIds(*file), QStringList { u"e"_s }) << c.name;
    }
}

namespace
{
// Wraps event text in a VCALENDAR with VERSION and PRODID, as a full file would be.
QByteArray calendarOf(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}
} // namespace

TEST(IcalEventFile, AnExpansionCutShortSaysSo)
{
    const std::optional<IcalEventFile> file
        = IcalEventFile::parse(calendarOf("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T090000Z\r\n"
                                          "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"),
            berlinContext());
    ASSERT_TRUE(file);
    const Instant from = Instant::fromUnixSeconds(1767225600); // 2026-01-01 00:00 UTC
    // A daily series over a 31-day window. Ten steps cannot cover 31 days, and a zero CPU
    // allowance is spent by any work at all; designated initializers leave the other limits at
    // their defaults.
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
        // The budget is built from the same limits passed to occurrences; only whether it ran out
        // is checked, so the returned list is discarded.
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
    // March 2026 in UTC: 31 days, so every 30 minutes gives 1,488 occurrences, while every minute
    // would give 44,640.
    const Instant from = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 3, 1);
    const Instant to = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 4, 1);
    for (const auto &c : cases) {
        const std::optional<IcalEventFile> file = IcalEventFile::parse(
            calendarOf("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=Europe/Berlin:20260101T000000\r\n"
                       "RRULE:"
                + c.rule + "\r\nEND:VEVENT\r\n"),
            berlinContext());
        ASSERT_TRUE(file) << c.name;
        // Default limits: the page-sized cap must stop the per-minute and per-second series and
        // name tooManyOccurrences as the shortfall.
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
    // Series "a" starts on 1 January 2000. COUNT=6000 days ends in 2016, 400 twice-monthly dates
    // end after about 16 years, and 21,000 morning hours (three a day) end after about 19 years,
    // so those give 0. The longer counts still run through March 2026.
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
    // A hundred steps is far fewer than the 9,000-odd days since 2000, so walking each past
    // instance would run out; ranOut must stay false.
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
        // The single event "b" in the window must still appear once, so series "a" cannot use up
        // what the rest of the file needs.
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
    // Puts depth openings, then depth closings, inside an event; reserve avoids repeated growth
    // for the 262,000-level case of several megabytes.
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
    // The folded case unfolds to a lower-case "begin" with a parameter and still counts as an
    // opening. END:B lines do not lower the depth opened by BEGIN:A. 5,000 alternating openings
    // and closings never go past one level, so the file is read, while 5,000 unclosed openings are
    // refused.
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
        // Refused files must name tooDeeplyNested; read files are only checked to parse.
        EXPECT_EQ(file.has_value(), c.read) << c.name;
        if (!c.read) {
            EXPECT_EQ(why, SkippedFile::Reason::tooDeeplyNested) << c.name;
        }
    }
}
