// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calendar/core/printers.h"
#include "platform/ical/vdir_event_store.h"
#include "support/fake_clock.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray calendarText(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + events + "END:VCALENDAR\r\n";
}

QByteArray eventText(const QByteArray &uid, const QByteArray &body)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\n" + body
        + "END:VEVENT\r\n";
}
int g_slowWarnings = 0;

void countSlowWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(u"skipped for now"_s)
        && qstrcmp(context.category, "kelvo.calendar.reader") == 0)
        ++g_slowWarnings;
}

QStringList g_readerWarnings;

void keepReaderWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "kelvo.calendar.reader") == 0)
        g_readerWarnings << message;
}
} // namespace

class VdirStore : public testing::Test
{
protected:
    VdirStore()
        : m_local(*Calendar::forTimeZone(u"Europe/Berlin"_s))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(u"root"_s);
        QDir().mkpath(m_root);
    }

    VdirEventStore &makeStore(qint64 maxFileBytes = 4 * 1024 * 1024,
        const ExpansionLimits &limits = {}, qsizetype occurrencesPerWindow = 5000)
    {
        VdirEventStore::Config config(m_clock, m_local);
        config.root = m_root;
        config.maxFileBytes = maxFileBytes;
        config.limits = limits;
        config.occurrencesPerWindow = occurrencesPerWindow;
        config.ownAddresses = { u"me@example.org"_s };
        config.settleMilliseconds = 20;
        m_store = std::make_unique<VdirEventStore>(config);
        return *m_store;
    }

    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = QDir(m_root).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    Instant local(int y, int mo, int d, int h = 0, int mi = 0) const
    {
        return *m_local.date(y, mo, d, h, mi);
    }

    QList<StoreOccurrence> read(Instant from, Instant to, const QStringList &ids = { u"cal"_s })
    {
        if (!m_store)
            makeStore();
        m_store->calendars();
        m_store->occurrences(from, to, ids);
        m_store->settle();
        return m_store->occurrences(from, to, ids);
    }

    Calendar m_local;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    QTemporaryDir m_dir;
    QString m_root;
    std::unique_ptr<VdirEventStore> m_store;
};

TEST_F(VdirStore, FindsCalendarsOneOrTwoLevelsDownInPathOrder)
{
    write(u"work/displayname"_s, "Work\n");
    write(u"work/color"_s, "#FF8000\n");
    write(u"account/personal/a.ics"_s, calendarText({}));
    write(u"account/shared/color"_s, "#12345678");
    write(u"weird|name/color"_s, "not a colour");
    write(u".hidden/a.ics"_s, calendarText({}));
    QDir(m_root).mkpath(u"empty"_s);
    write(u"notes.txt"_s, "not a folder");

    VdirEventStore &store = makeStore();
    store.calendars();
    store.settle();
    const QList<StoreCalendar> calendars = store.calendars();
    QStringList ids;
    for (const StoreCalendar &c : calendars)
        ids.append(c.id);
    EXPECT_EQ(ids,
        (QStringList { u"account/personal"_s, u"account/shared"_s, u"weird%7Cname"_s, u"work"_s }));
    EXPECT_EQ(calendars[0].title, u"personal"_s);
    EXPECT_EQ(calendars[0].source, u"account"_s);
    EXPECT_EQ(calendars[0].color, 0u); // no colour file: the engine's green
    EXPECT_EQ(calendars[1].color, 0xff123456u);
    EXPECT_EQ(calendars[2].color, 0u);
    EXPECT_EQ(calendars[3].title, u"Work"_s);
    EXPECT_EQ(calendars[3].source, u"Calendar folder"_s); // not the root's own name
    EXPECT_EQ(calendars[3].color, 0xffff8000u);
    EXPECT_TRUE(calendars[3].writable);
}

// A link to a folder already listed is not followed, however it leads there; one to a
// folder listed nowhere else is.
TEST_F(VdirStore, ALinkToAFolderAlreadyListedAddsNoCalendar)
{
    write(u"cal/event.ics"_s,
        calendarText(eventText("event", "SUMMARY:Once\r\nDTSTART:20260313T090000Z\r\n")));
    const QString outside = m_dir.filePath(u"outside"_s);
    ASSERT_TRUE(QDir().mkpath(outside + u"/elsewhere"_s));
    QFile event(outside + u"/elsewhere/other.ics"_s);
    ASSERT_TRUE(event.open(QIODevice::WriteOnly));
    event.write(calendarText(eventText("other", "SUMMARY:Other\r\nDTSTART:20260314T090000Z\r\n")));
    event.close();
    const QDir root(m_root);
    ASSERT_TRUE(root.mkpath(u"account"_s));
    const std::pair<const char *, QString> links[] = {
        { "cal/here", u"."_s }, // back to the calendar itself
        { "cal/up", u".."_s }, // back to the root
        { "alias", u"cal"_s }, // listed before the calendar's own name
        { "account/again", u"../cal"_s },
        { "account/linked", outside + u"/elsewhere"_s }, // listed nowhere else
    };
    for (const auto &[at, target] : links)
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                      QFile::encodeName(root.filePath(QString::fromLatin1(at))).constData()),
            0)
            << at;

    const QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1),
        { u"cal"_s, u"alias"_s, u"cal/here"_s, u"account/again"_s, u"account/linked"_s });
    QStringList ids;
    for (const StoreCalendar &c : m_store->calendars())
        ids.append(c.id);
    EXPECT_EQ(ids, (QStringList { u"account/linked"_s, u"cal"_s }));
    QStringList events;
    for (const StoreOccurrence &o : found)
        events.append(o.eventId);
    events.sort();
    EXPECT_EQ(events, (QStringList { u"event"_s, u"other"_s }));
}

TEST_F(VdirStore, AccessFollowsTheRootFolder)
{
    VdirEventStore &store = makeStore();
    EXPECT_TRUE(store.accessGranted());
    std::optional<EventStore::AccessAnswer> answer;
    store.requestAccess([&](EventStore::AccessAnswer a) { answer = a; });
    EXPECT_FALSE(answer); // never inside the call
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    ASSERT_TRUE(answer->ok());
    EXPECT_TRUE(answer->value());

    QDir(m_root).removeRecursively();
    EXPECT_FALSE(store.accessGranted());
    EXPECT_TRUE(store.calendars().isEmpty());
    QFile file(m_root);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a file, not a folder");
    file.close();
    EXPECT_FALSE(store.accessGranted());
}

TEST_F(VdirStore, TimeFormsBecomeInstants)
{
    const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Office Time\r\nBEGIN:STANDARD\r\n"
                            "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\n"
                            "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    struct Case {
        const char *uid;
        QByteArray body;
        Instant start, end;
        bool allDay;
    };
    const Instant utcNine = Instant::fromUnixSeconds(1773392400); // 2026-03-13 09:00 UTC
    const Case cases[] = {
        { "utc", "DTSTART:20260313T090000Z\r\nDTEND:20260313T100000Z\r\n", utcNine, utcNine + 3600,
            false },
        // New York is on summer time from 8 March: 04:00 there is 08:00 UTC.
        { "named", "DTSTART;TZID=America/New_York:20260313T040000\r\nDURATION:PT45M\r\n",
            utcNine - 3600, utcNine - 3600 + 2700, false },
        { "file-zone",
            "DTSTART;TZID=Office Time:20260313T140000\r\nDTEND;TZID=Office "
            "Time:20260313T150000\r\n",
            utcNine, utcNine + 3600, false },
        { "floating", "DTSTART:20260313T100000\r\nDTEND:20260313T113000\r\n", utcNine,
            utcNine + 5400, false },
        { "date", "DTSTART;VALUE=DATE:20260313\r\n", local(2026, 3, 13), local(2026, 3, 14), true },
        { "date-span", "DTSTART;VALUE=DATE:20260328\r\nDTEND;VALUE=DATE:20260330\r\n",
            local(2026, 3, 28), local(2026, 3, 30), true },
    };
    QByteArray events;
    for (const Case &c : cases)
        events += eventText(c.uid, c.body);
    write(u"cal/all.ics"_s, calendarText(zone + events));
    // A zone nothing defines is not guessed at: its file is listed.
    write(u"cal/unknown.ics"_s,
        calendarText(eventText("unknown", "DTSTART;TZID=Nowhere/Else:20260313T100000\r\n")));
    const QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1));
    EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s),
        (QList<SkippedFile> { { u"unknown.ics"_s, SkippedFile::Reason::unknownTimeZone } }));
    ASSERT_EQ(found.size(), int(std::size(cases)));
    for (int i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].eventId, QString::fromLatin1(cases[i].uid));
        EXPECT_EQ(found[i].start, cases[i].start) << cases[i].uid;
        EXPECT_EQ(found[i].end, cases[i].end) << cases[i].uid;
        EXPECT_EQ(found[i].allDay, cases[i].allDay) << cases[i].uid;
    }
}

TEST_F(VdirStore, RecurrencesExpandOverTheWindowIncludingOneThatBeganBefore)
{
    write(u"cal/weekly.ics"_s,
        calendarText(eventText("weekly",
            "SUMMARY:Retreat\r\nDTSTART;TZID=Europe/Berlin:20260101T090000\r\n"
            "DTEND;TZID=Europe/Berlin:20260104T090000\r\nRRULE:FREQ=WEEKLY\r\n")));
    write(u"cal/count.ics"_s,
        calendarText(eventText("count",
            "SUMMARY:Course\r\nDTSTART;TZID=Europe/Berlin:20250101T180000\r\n"
            "DTEND;TZID=Europe/Berlin:20250101T190000\r\nRRULE:FREQ=DAILY;COUNT=500\r\n")));
    // 1 January 2026 was a Thursday: the retreat runs Thursday 09:00 to Sunday 09:00.
    const QList<StoreOccurrence> found = read(local(2026, 3, 14), local(2026, 3, 15));
    QList<Instant> retreat, course;
    for (const StoreOccurrence &o : found)
        (o.eventId == u"weekly" ? retreat : course).append(o.start);
    EXPECT_EQ(retreat, QList<Instant> { local(2026, 3, 12, 9, 0) });
    EXPECT_EQ(course, QList<Instant> { local(2026, 3, 14, 18, 0) }); // within its 500 days
    // Across the DST change (29 March) the wall-clock times stay: 09:00 and 18:00 in
    // summer time are an hour earlier in UTC than in winter.
    const QList<StoreOccurrence> april = read(local(2026, 4, 2), local(2026, 4, 3));
    QList<QPair<Instant, Instant>> aprilRetreat, aprilCourse;
    for (const StoreOccurrence &o : april)
        (o.eventId == u"weekly" ? aprilRetreat : aprilCourse).append({ o.start, o.end });
    EXPECT_EQ(aprilRetreat,
        (QList<QPair<Instant, Instant>> { { local(2026, 4, 2, 9, 0), local(2026, 4, 5, 9, 0) } }));
    EXPECT_EQ(aprilCourse,
        (QList<QPair<Instant, Instant>> {
            { local(2026, 4, 2, 18, 0), local(2026, 4, 2, 19, 0) } }));
    EXPECT_EQ(local(2026, 4, 2, 18, 0), Instant::fromUnixSeconds(1775145600)); // 16:00 UTC
}

TEST_F(VdirStore, RunawayRulesStayBounded)
{
    write(u"cal/seconds.ics"_s,
        calendarText(eventText(
            "seconds", "SUMMARY:Flood\r\nDTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n")));
    write(u"cal/count.ics"_s,
        calendarText(eventText("count",
            "SUMMARY:Huge\r\nDTSTART:19900101T000000Z\r\nRRULE:FREQ=MINUTELY;COUNT="
            "2000000000\r\n")));
    write(u"cal/never.ics"_s,
        calendarText(eventText("never",
            "SUMMARY:Never\r\nDTSTART:20200101T000000Z\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n")));
    write(u"cal/filtered.ics"_s,
        calendarText(eventText("filtered",
            "SUMMARY:Never either\r\nDTSTART:20260301T000000Z\r\n"
            "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n")));
    write(u"cal/april31.ics"_s,
        calendarText(eventText("april31",
            "SUMMARY:April 31\r\nDTSTART:20200101T000000Z\r\n"
            "RRULE:FREQ=MONTHLY;BYMONTH=4;BYMONTHDAY=31\r\n")));
    write(u"cal/plain.ics"_s,
        calendarText(eventText("plain", "SUMMARY:Plain\r\nDTSTART:20260313T090000Z\r\n")));
    const QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1));
    int flood = 0;
    int huge = 0;
    bool plain = false;
    for (const StoreOccurrence &o : found) {
        flood += o.eventId == u"seconds";
        huge += o.eventId == u"count";
        plain = plain || o.eventId == u"plain";
    }
    // Rules libical would search for ever keep only their first instance.
    for (const StoreOccurrence &o : found)
        EXPECT_TRUE(o.eventId != u"filtered" || o.start == Instant::fromUnixSeconds(1772323200));
    // A flood is listed for what it is, never shown in part as if complete; the count
    // rule, jumped to the window, floods it just as much.
    const QList<SkippedFile> skipped = m_store->skippedFiles().value(u"cal"_s);
    EXPECT_EQ(flood, 0);
    EXPECT_TRUE(skipped.contains(
        SkippedFile { u"seconds.ics"_s, SkippedFile::Reason::tooManyOccurrences }));
    EXPECT_EQ(huge, 0);
    EXPECT_TRUE(
        skipped.contains(SkippedFile { u"count.ics"_s, SkippedFile::Reason::tooManyOccurrences }));
    EXPECT_TRUE(plain);
}

TEST_F(VdirStore, AFileOutOfItsBudgetIsListedAndLoggedOnceUntilItChanges)
{
    // The hourly series takes some 740 steps to walk March 2026.
    write(u"cal/long.ics"_s,
        calendarText(eventText(
            "long", "SUMMARY:Long\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=HOURLY\r\n")));
    write(u"cal/plain.ics"_s,
        calendarText(eventText("plain", "SUMMARY:Plain\r\nDTSTART:20260313T090000Z\r\n")));
    write(u"cal/weekly.ics"_s,
        calendarText(eventText(
            "weekly", "SUMMARY:Weekly\r\nDTSTART:20260302T090000Z\r\nRRULE:FREQ=WEEKLY\r\n")));
    makeStore(4 * 1024 * 1024, { .stepsPerFile = 100 });
    g_slowWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countSlowWarnings);
    for (int pass = 0; pass < 3; ++pass) {
        QStringList ids;
        for (const StoreOccurrence &o : read(local(2026, 3, 1), local(2026, 4, 1)))
            ids << o.eventId;
        // The slow file takes nothing from the others' budgets, and shows nothing partial.
        EXPECT_EQ(ids.count(u"long"_s), 0) << pass;
        EXPECT_EQ(ids.count(u"weekly"_s), 5) << pass;
        EXPECT_EQ(ids.count(u"plain"_s), 1) << pass;
        // Kept, the cut-short window would come back on the second pass as if complete.
        EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s),
            (QList<SkippedFile> { { u"long.ics"_s, SkippedFile::Reason::tooComplex } }))
            << pass;
    }
    EXPECT_EQ(g_slowWarnings, 1);
    // Written again, it is worked out again: now within its budget.
    write(u"cal/long.ics"_s,
        calendarText(eventText("long",
            "SUMMARY:Long\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=DAILY;COUNT=1000\r\n")));
    QStringList ids;
    for (const StoreOccurrence &o : read(local(2026, 3, 1), local(2026, 4, 1)))
        ids << o.eventId;
    qInstallMessageHandler(previous);
    EXPECT_EQ(ids.count(u"long"_s), 31);
    EXPECT_TRUE(m_store->skippedFiles().value(u"cal"_s).isEmpty());
    EXPECT_EQ(g_slowWarnings, 1);
}

// A window holds so many occurrences, every file together: the files past that are listed
// as skipped, and nothing of them is worked out or kept for it.
TEST_F(VdirStore, FilesPastAWindowsShareOfOccurrencesAreListedAsSkipped)
{
    for (const char *name : { "a", "b", "c" })
        write(u"cal/%1.ics"_s.arg(QLatin1StringView(name)),
            calendarText(eventText(name,
                "SUMMARY:Daily\r\nDTSTART:20260302T090000Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n")));
    makeStore(4 * 1024 * 1024, {}, 12);
    for (int pass = 0; pass < 2; ++pass) {
        QStringList ids;
        for (const StoreOccurrence &o : read(local(2026, 3, 1), local(2026, 4, 1)))
            ids << o.eventId;
        EXPECT_EQ(ids.size(), 10) << pass;
        EXPECT_EQ(ids.count(u"c"_s), 0) << pass;
        EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s),
            (QList<SkippedFile> { { u"c.ics"_s, SkippedFile::Reason::crowded } }))
            << pass;
    }
    // A window with room for all three shows all three.
    makeStore(4 * 1024 * 1024, {}, 12);
    EXPECT_EQ(read(local(2026, 3, 5), local(2026, 4, 1)).size(), 6);
    EXPECT_TRUE(m_store->skippedFiles().value(u"cal"_s).isEmpty());
}

TEST_F(VdirStore, AFileSlowBeforeGoesLastInTheRead)
{
    // By name the slow file comes first. Over March 2026 the hourly series takes some 740
    // steps and the six-hourly one 124: the read has steps for the six-hourly one or for
    // the hourly one's share.
    write(u"cal/a-long.ics"_s,
        calendarText(eventText(
            "long", "SUMMARY:Long\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=HOURLY\r\n")));
    write(u"cal/b-daily.ics"_s,
        calendarText(eventText("daily",
            "SUMMARY:Daily\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=6\r\n")));
    makeStore(4 * 1024 * 1024, { .stepsPerFile = 200, .stepsPerRead = 300 });
    const auto daily = [&] {
        const QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1));
        return std::count_if(found.begin(), found.end(),
            [](const StoreOccurrence &o) { return o.eventId == u"daily"; });
    };
    using R = SkippedFile::Reason;
    // The first read learns which file is slow, at its neighbour's cost.
    EXPECT_EQ(daily(), 0);
    EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s),
        (QList<SkippedFile> {
            { u"a-long.ics"_s, R::tooComplex }, { u"b-daily.ics"_s, R::tooComplex } }));
    // From then on the neighbour comes first, read after read.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(daily(), 123) << pass;
        EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s),
            (QList<SkippedFile> { { u"a-long.ics"_s, R::tooComplex } }))
            << pass;
    }
}

TEST_F(VdirStore, BrokenAndOversizedFilesAreSkippedWhileNeighboursLoad)
{
    write(u"cal/good.ics"_s,
        calendarText(eventText("good", "SUMMARY:Good\r\nDTSTART:20260313T090000Z\r\n")));
    write(u"cal/garbage.ics"_s, "this is not a calendar\x01\x02");
    write(u"cal/truncated.ics"_s, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2026");
    write(u"cal/nul.ics"_s, QByteArray("BEGIN:VCALENDAR\0", 16));
    write(u"cal/no-start.ics"_s, calendarText(eventText("nostart", "SUMMARY:No start\r\n")));
    write(u"cal/big.ics"_s,
        calendarText(eventText("big",
            "SUMMARY:Big\r\nDTSTART:20260313T090000Z\r\nDESCRIPTION:" + QByteArray(5000, 'x')
                + "\r\n")));
    write(u"cal/empty.ics"_s, "");
    write(
        u"cal/tasks.ics"_s, calendarText("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Task\r\nEND:VTODO\r\n"));
    write(u"other/fine.ics"_s,
        calendarText(eventText("fine", "SUMMARY:Fine\r\nDTSTART:20260313T090000Z\r\n")));
    makeStore(4000);
    const QList<StoreOccurrence> found
        = read(local(2026, 3, 1), local(2026, 4, 1), { u"cal"_s, u"other"_s });
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].eventId, u"good"_s);
    EXPECT_EQ(found[1].eventId, u"fine"_s);

    // Each skipped file is named with its reason, by name; a calendar with none is absent.
    using R = SkippedFile::Reason;
    const QList<SkippedFile> expected { { u"big.ics"_s, R::tooLarge }, { u"empty.ics"_s, R::empty },
        { u"garbage.ics"_s, R::binary }, { u"no-start.ics"_s, R::malformed },
        { u"nul.ics"_s, R::binary }, { u"tasks.ics"_s, R::noEvents },
        { u"truncated.ics"_s, R::malformed } };
    const QHash<QString, QList<SkippedFile>> skipped = m_store->skippedFiles();
    EXPECT_EQ(skipped.keys(), QStringList { u"cal"_s });
    EXPECT_EQ(skipped.value(u"cal"_s), expected);

    // A file put right is no longer skipped.
    write(u"cal/empty.ics"_s,
        calendarText(eventText("filled", "SUMMARY:Filled\r\nDTSTART:20260314T090000Z\r\n")));
    EXPECT_EQ(read(local(2026, 3, 1), local(2026, 4, 1), { u"cal"_s }).size(), 2);
    EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s).size(), expected.size() - 1);
}

// A skipped file is logged once with its reason, under the reader's category, its name
// escaped: a name cannot forge a log line or steer a terminal.
TEST_F(VdirStore, ASkippedFileIsLoggedOnceWithItsReasonAndItsNameEscaped)
{
    write(u"cal/bad\nCalendar file read: \x1b[31mfine.ics"_s, "this is not a calendar");
    makeStore();
    g_readerWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepReaderWarnings);
    read(local(2026, 3, 1), local(2026, 4, 1));
    read(local(2026, 4, 1), local(2026, 5, 1));
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_readerWarnings.size(), 1) << g_readerWarnings.join(u'|').toStdString();
    EXPECT_TRUE(g_readerWarnings[0].startsWith(u"Calendar file skipped, "_s));
    EXPECT_TRUE(
        g_readerWarnings[0].endsWith(u"/cal/bad\\x0aCalendar file read: \\x1b[31mfine.ics"_s))
        << g_readerWarnings[0].toStdString();
}

// What stands under a calendar file's name but cannot be read as one is listed with why;
// the neighbours load.
TEST_F(VdirStore, EntriesThatAreNotFilesAreListedAsSkipped)
{
    write(u"cal/good.ics"_s,
        calendarText(eventText("good", "SUMMARY:Good\r\nDTSTART:20260313T090000Z\r\n")));
    write(u"cal/zone.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Loop\r\nBEGIN:STANDARD\r\n"
        "DTSTART:16010101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:loop\r\n"
        "DTSTART;TZID=Loop:20260313T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QDir cal(QDir(m_root).filePath(u"cal"_s));
    ASSERT_TRUE(cal.mkdir(u"x.ics"_s));
    ASSERT_TRUE(QFile::link(cal.filePath(u"missing.ics"_s), cal.filePath(u"dangling.ics"_s)));
    ASSERT_TRUE(QFile::link(cal.filePath(u"good.ics"_s), cal.filePath(u"linked.ics"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(cal.filePath(u"pipe.ics"_s)).constData(), 0600), 0);
    // Nor does a pipe in the place of the calendar's name hold the reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cal.filePath(u"displayname"_s)).constData(), 0600), 0);

    const QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1));
    ASSERT_EQ(found.size(), 2); // good.ics and the link to it
    EXPECT_EQ(m_store->calendars().value(0).title, u"cal"_s);
    using R = SkippedFile::Reason;
    const QList<SkippedFile> expected { { u"dangling.ics"_s, R::brokenLink },
        { u"pipe.ics"_s, R::notAFile }, { u"x.ics"_s, R::notAFile },
        { u"zone.ics"_s, R::tooComplex } };
    EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s), expected);
}

TEST_F(VdirStore, UnchangedFilesAreNotParsedAgain)
{
    for (int i = 0; i < 5; ++i)
        write(u"cal/e%1.ics"_s.arg(i),
            calendarText(eventText("e" + QByteArray::number(i),
                "SUMMARY:E\r\nDTSTART:20260313T090000Z\r\nRRULE:FREQ=DAILY\r\n")));
    VdirEventStore &store = makeStore();
    read(local(2026, 3, 1), local(2026, 4, 1));
    EXPECT_EQ(store.parseCount(), 5);
    EXPECT_EQ(read(local(2026, 3, 1), local(2026, 4, 1)).size(), 5 * 19);
    read(local(2026, 3, 10), local(2026, 3, 17));
    EXPECT_EQ(store.parseCount(), 5);
    write(u"cal/e2.ics"_s,
        calendarText(eventText("e2", "SUMMARY:Once\r\nDTSTART:20260313T090000Z\r\n")));
    EXPECT_EQ(read(local(2026, 3, 1), local(2026, 4, 1)).size(), 4 * 19 + 1);
    EXPECT_EQ(store.parseCount(), 6);
}

TEST_F(VdirStore, NewEventsKeepHostileTextInsideTheirProperty)
{
    write(u"cal/displayname"_s, "Cal");
    VdirEventStore &store = makeStore();
    store.calendars();
    store.settle();
    const QString hostile
        = u"Lunch\nRRULE:FREQ=SECONDLY\r\nATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\nEND:VEVENT"_s;
    NewStoreEvent event;
    event.calendarId = u"cal"_s;
    event.title = hostile;
    event.location = u"Room 1\nSTATUS:CANCELLED"_s;
    event.start = local(2026, 3, 13, 12, 0);
    event.end = local(2026, 3, 13, 13, 0);
    ASSERT_TRUE(store.save(event).ok());

    const QStringList files = QDir(m_root + u"/cal"_s).entryList({ u"*.ics"_s });
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QUuid::fromString(files[0].chopped(4)).isNull() == false); // named by a new UID
    const QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].title, QString(hostile).replace(u"\r\n"_s, u"\n"_s));
    EXPECT_EQ(found[0].location, u"Room 1\nSTATUS:CANCELLED"_s);
    EXPECT_FALSE(found[0].cancelled);
    EXPECT_FALSE(found[0].declinedByUser);
    EXPECT_EQ(found[0].eventId, files[0].chopped(4));

    event.calendarId = u"../elsewhere"_s;
    EXPECT_FALSE(store.save(event).ok()); // only calendars it found
}

TEST_F(VdirStore, NewEventsAreAsPrivateAsTheCalendarsOwnFiles)
{
    constexpr auto kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct {
        const char *folder;
        std::optional<QFileDevice::Permissions> existing;
        QFileDevice::Permissions expected;
    } cases[] = {
        { "private", kOwner, kOwner },
        { "shared", kOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
            kOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther },
        { "empty", std::nullopt, kOwner },
    };
    for (const auto &c : cases) {
        const QString folder = QString::fromLatin1(c.folder);
        write(folder + u"/displayname"_s, "Cal");
        if (c.existing) {
            write(folder + u"/old.ics"_s,
                calendarText(eventText("old", "SUMMARY:Old\r\nDTSTART:20260313T090000Z\r\n")));
            QFile(QDir(m_root).filePath(folder + u"/old.ics"_s)).setPermissions(*c.existing);
        }
    }
    VdirEventStore &store = makeStore();
    store.calendars();
    store.settle();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QString::fromLatin1(c.folder);
        NewStoreEvent event;
        event.calendarId = folder;
        event.title = u"Lunch"_s;
        event.start = local(2026, 3, 13, 12, 0);
        event.end = local(2026, 3, 13, 13, 0);
        ASSERT_TRUE(store.save(event).ok());
        const QStringList created = QDir(m_root + u"/"_s + folder)
                                        .entryList({ u"*.ics"_s }, QDir::Files)
                                        .filter(QRegularExpression(u"^(?!old)"_s));
        ASSERT_EQ(created.size(), 1);
        const auto mode = QFileInfo(m_root + u"/"_s + folder + u"/"_s + created[0]).permissions()
            & (kOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                | QFileDevice::WriteOther);
        EXPECT_EQ(mode, c.expected);
    }
}

TEST_F(VdirStore, ChangesInTheFolderAreAnnouncedOnceSettled)
{
    write(u"cal/displayname"_s, "Cal");
    VdirEventStore &store = makeStore();
    int announced = 0;
    store.setChangedHandler([&] { ++announced; });
    const QList<StoreOccurrence> none = read(local(2026, 3, 1), local(2026, 4, 1));
    EXPECT_TRUE(none.isEmpty());
    announced = 0;
    for (int i = 0; i < 3; ++i)
        write(u"cal/e%1.ics"_s.arg(i),
            calendarText(eventText("e", "SUMMARY:E\r\nDTSTART:20260313T090000Z\r\n")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, 20000));
    EXPECT_EQ(announced, 1);
    // The announced read holds the month already shown.
    EXPECT_EQ(store.occurrences(local(2026, 3, 1), local(2026, 4, 1), { u"cal"_s }).size(), 3);
    // A later change is announced after any the first could still bring: one more.
    write(u"cal/e3.ics"_s,
        calendarText(eventText("e3", "SUMMARY:E\r\nDTSTART:20260313T090000Z\r\n")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced > 1; }, 20000));
    EXPECT_EQ(announced, 2);
}

// No query waits for the disk: each answers from the last read and asks for the next,
// whose news is announced.
TEST_F(VdirStore, QueriesAnswerFromTheLastReadAndAnnounceWhatTheNextFinds)
{
    write(u"cal/e.ics"_s,
        calendarText(eventText("e", "SUMMARY:Before\r\nDTSTART:20260313T090000Z\r\n")));
    VdirEventStore &store = makeStore();
    int announced = 0;
    store.setChangedHandler([&] { ++announced; });
    const Instant from = local(2026, 3, 1), to = local(2026, 4, 1);
    auto titles = [&] {
        QStringList result;
        for (const StoreOccurrence &o : store.occurrences(from, to, { u"cal"_s }))
            result.append(o.title.value_or(QString()));
        return result;
    };
    EXPECT_FALSE(store.listed());
    EXPECT_TRUE(store.calendars().isEmpty());
    EXPECT_TRUE(titles().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, 5000));
    EXPECT_TRUE(store.listed());
    EXPECT_EQ(store.calendars().size(), 1);
    EXPECT_EQ(titles(), QStringList { u"Before"_s });

    write(u"cal/e.ics"_s,
        calendarText(eventText("e", "SUMMARY:After\r\nDTSTART:20260313T090000Z\r\n")));
    announced = 0;
    EXPECT_EQ(titles(), QStringList { u"Before"_s });
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, 5000));
    EXPECT_EQ(titles(), QStringList { u"After"_s });
}

// A window asked for again with its end moved within the day (the next seven days, a
// minute later) is the one held: answered at once, nothing new to announce, and only what
// lies inside the bounds asked for.
TEST_F(VdirStore, AWindowWhoseEndMovedWithinTheDayIsTheOneHeld)
{
    write(u"cal/e.ics"_s,
        calendarText(
            eventText("e", "SUMMARY:E\r\nDTSTART:20260313T090000Z\r\nDTEND:20260313T100000Z\r\n")));
    VdirEventStore &store = makeStore();
    const Instant from = local(2026, 3, 13);
    ASSERT_EQ(read(from, local(2026, 3, 13, 10, 30)).size(), 1);
    int announced = 0;
    store.setChangedHandler([&] { ++announced; });
    // The event starts at 10:00, where this window ends.
    EXPECT_TRUE(store.occurrences(from, local(2026, 3, 13, 10, 0), { u"cal"_s }).isEmpty());
    EXPECT_EQ(store.occurrences(from, local(2026, 3, 13, 12, 0), { u"cal"_s }).size(), 1);
    store.settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 0);
}

// Between changes a read takes the last listing and the files as last seen; a change, or
// a minute gone by, lists the tree again.
TEST_F(VdirStore, TheTreeIsListedOncePerChangeOrMinute)
{
    write(
        u"cal/a.ics"_s, calendarText(eventText("a", "SUMMARY:A\r\nDTSTART:20260313T090000Z\r\n")));
    VdirEventStore &store = makeStore();
    const Instant from = local(2026, 3, 1), to = local(2026, 4, 1);
    ASSERT_EQ(read(from, to).size(), 1);
    const int listings = store.listCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read(from, to).size(), 1);
    EXPECT_EQ(store.listCount(), listings);
    write(
        u"cal/b.ics"_s, calendarText(eventText("b", "SUMMARY:B\r\nDTSTART:20260314T090000Z\r\n")));
    EXPECT_EQ(read(from, to).size(), 2);
    EXPECT_EQ(store.listCount(), listings + 1);
    EXPECT_EQ(read(from, to).size(), 2);
    EXPECT_EQ(store.listCount(), listings + 1);
    m_clock->advance(61);
    EXPECT_EQ(read(from, to).size(), 2);
    EXPECT_EQ(store.listCount(), listings + 2);
}

// A grant comes with the calendars already listed, so the first choice finds them.
TEST_F(VdirStore, AccessIsAnsweredOnceTheTreeIsRead)
{
    write(u"work/displayname"_s, "Work");
    VdirEventStore &store = makeStore();
    std::optional<qsizetype> listedAtAnswer;
    store.requestAccess([&](EventStore::AccessAnswer answer) {
        EXPECT_TRUE(answer.ok() && answer.value());
        listedAtAnswer = store.calendars().size();
    });
    EXPECT_FALSE(listedAtAnswer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedAtAnswer.has_value(); }, 5000));
    EXPECT_EQ(*listedAtAnswer, 1);
}

// A store dropped in the middle of reading many calendars ends the read and goes.
TEST_F(VdirStore, DroppingTheStoreEndsAReadUnderWay)
{
    QStringList ids;
    for (int i = 0; i < 300; ++i) {
        ids.append(u"c%1"_s.arg(i));
        write(ids.last() + u"/e.ics"_s,
            calendarText(eventText("e", "SUMMARY:E\r\nDTSTART:20260313T090000Z\r\n")));
    }
    for (int round = 0; round < 3; ++round) {
        VdirEventStore &store = makeStore();
        store.calendars();
        store.occurrences(local(2026, 3, 1), local(2026, 4, 1), ids);
        QCoreApplication::processEvents(); // the read starts
        m_store.reset();
    }
    makeStore();
    EXPECT_EQ(read(local(2026, 3, 1), local(2026, 4, 1), ids).size(), ids.size());
}

// A file nesting components 262,000 deep, under the size cap: libical would free it
// recursively past the reading thread's stack. It is listed, its neighbour shows, and
// neither a change of it nor the store's going brings it to libical.
TEST_F(VdirStore, AFileNestedTooDeeplyIsListedThroughAChangeAndTheEnd)
{
    const auto deep = [](const QByteArray &title) {
        QByteArray nesting;
        nesting.reserve(262000 * 14);
        for (int i = 0; i < 262000; ++i)
            nesting += "BEGIN:A\n";
        for (int i = 0; i < 262000; ++i)
            nesting += "END:A\n";
        return calendarText(
            eventText("deep", "SUMMARY:" + title + "\r\nDTSTART:20260313T090000Z\r\n" + nesting));
    };
    const QByteArray first = deep("Deep");
    ASSERT_LT(first.size(), 4 * 1024 * 1024);
    write(u"cal/deep.ics"_s, first);
    write(u"cal/good.ics"_s,
        calendarText(eventText("good", "SUMMARY:Good\r\nDTSTART:20260313T100000Z\r\n")));
    const QList<SkippedFile> listed { { u"deep.ics"_s, SkippedFile::Reason::tooDeeplyNested } };
    QList<StoreOccurrence> found = read(local(2026, 3, 1), local(2026, 4, 1));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].eventId, u"good"_s);
    EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s), listed);

    write(u"cal/deep.ics"_s, deep("Deeper"));
    found = read(local(2026, 3, 1), local(2026, 4, 1));
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(m_store->skippedFiles().value(u"cal"_s), listed);
    m_store.reset();
}
