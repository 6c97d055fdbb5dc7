#include <gtest/gtest.h>

#include "platform/ical/ical_event_file.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

IcalReadContext berlinContext()
{
    return { *Calendar::forTimeZone(u"Europe/Berlin"_s), {} };
}

QStringList eventIds(const IcalEventFile &file)
{
    ExpansionBudget budget { ExpansionLimits {}.stepsPerQuery };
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
        ExpansionBudget budget { ExpansionLimits {}.stepsPerQuery };
        const QList<StoreOccurrence> found = file->occurrences(
            Instant { -1e10 }, Instant { 1e10 }, u"cal"_s, u"e"_s, ExpansionLimits {}, budget);
        ASSERT_EQ(found.size(), 1) << c.name;
        EXPECT_EQ(found[0].title, c.expected) << c.name;
    }
}

// libical works out a zone's changes from its first start before any expansion budget
// applies: a zone rule repeating more often than monthly would keep the reader busy for
// hours, so the file is refused before libical sees the zone.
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
        { "yearly on a day that never comes", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", false },
        { "last Sunday of March", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", true },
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
        EXPECT_EQ(file.has_value(), c.read) << c.name;
        if (!c.read)
            EXPECT_EQ(why, SkippedFile::Reason::tooComplex) << c.name;
        else
            EXPECT_EQ(eventIds(*file), QStringList { u"e"_s }) << c.name;
    }
}
