// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_event_editor_state.h"
#include "calendar/core/calendar_page_rules.h"
#include "engine_fixture.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;
using namespace CalendarPageRules;

namespace
{

// Builds a Berlin local time in 2026 (March unless `month` is given) and dereferences the optional
// that `date()` returns, so every call must name a real date and time. For example, `at(10, 9)` is
// 10 March 2026, 09:00 in Berlin.
Instant at(int d, int h, int m = 0, int s = 0, int month = 3)
{
    return *berlin().date(2026, month, d, h, m, s);
}

// Gives each event its title as its id and the calendar name "Work", which is why `rowHelp` below
// shows "Work". The colour defaults unless a test needs distinct dot colours.
CalendarMeeting event(const QString &title, Instant start, Instant end, bool allDay = false,
    quint32 color = 0xff0000ff)
{
    CalendarMeeting m;
    m.id = title;
    m.title = title;
    m.start = start;
    m.end = end;
    m.allDay = allDay;
    m.calendarName = u"Work"_s;
    m.color = color;
    return m;
}

// Reduces a list to its titles in order, so the tests can check both which events appear and their
// order.
QStringList titles(const QList<CalendarMeeting> &events)
{
    QStringList result;
    for (const CalendarMeeting &m : events)
        result.append(m.title);
    return result;
}
} // namespace

// Either of the first two flags being false gives the connect prompt. Only the third flag being
// false, with the first two true, gives the heads-ups-off text. `canAddEvent` needs both of its
// flags true.
TEST(CalendarPageRules, StatusLineSaysWhatIsOff)
{
    EXPECT_EQ(
        statusLine(true, true, true), u"Kelvo will remind you 5 minutes before timed events."_s);
    EXPECT_EQ(
        statusLine(false, true, true), u"Connect calendar access to show your synced events."_s);
    EXPECT_EQ(
        statusLine(true, false, true), u"Connect calendar access to show your synced events."_s);
    // Connected with heads-ups off no longer asks to connect.
    EXPECT_EQ(statusLine(true, true, false),
        u"Meeting heads-ups are off. Turn them on in Manage calendars."_s);
    EXPECT_TRUE(canAddEvent(true, true));
    EXPECT_FALSE(canAddEvent(true, false));
    EXPECT_FALSE(canAddEvent(false, true));
}

TEST(CalendarPageRules, AgendaOrdersUnfinishedTimedFirstAndFlipsAsTimePasses)
{
    // "Holiday" covers 10 March 00:00 to 11 March 00:00. "Tomorrow" lies wholly on the 11th, so
    // only "Nine", "Eleven" and "Holiday" can appear on the 10th.
    const QList<CalendarMeeting> events = {
        event(u"Nine"_s, at(10, 9), at(10, 10)),
        event(u"Holiday"_s, at(10, 0), at(11, 0), true),
        event(u"Eleven"_s, at(10, 11), at(10, 12)),
        event(u"Yesterday late"_s, at(9, 22), at(10, 0)), // ends at midnight: not listed
        event(u"Tomorrow"_s, at(11, 9), at(11, 10)),
    };
    // At 10:30, "Nine" has finished and "Eleven" has not. The unfinished timed event comes first,
    // then the all-day one, then the finished one.
    EXPECT_EQ(titles(dayEvents(events, at(10, 0), at(10, 10, 30), berlin())),
        (QStringList { u"Eleven"_s, u"Holiday"_s, u"Nine"_s }));
    // At 08:00, nothing has finished, so the timed events come in start order, ahead of the
    // all-day event.
    EXPECT_EQ(titles(dayEvents(events, at(10, 0), at(10, 8), berlin())),
        (QStringList { u"Nine"_s, u"Eleven"_s, u"Holiday"_s }));
    // At 01:00 on the 11th, all three have ended, "Holiday" included, since its end is midnight.
    // They fall back to the same order as at 08:00.
    EXPECT_EQ(titles(dayEvents(events, at(10, 0), at(11, 1), berlin())),
        (QStringList { u"Nine"_s, u"Eleven"_s, u"Holiday"_s }));
    EXPECT_EQ(phaseLabel(CalendarEventPhase::live, false), u"LIVE NOW"_s);
    EXPECT_EQ(phaseLabel(CalendarEventPhase::allDay, true), u"ALL DAY"_s);
    EXPECT_EQ(phaseLabel(CalendarEventPhase::upcoming, false), u"UPCOMING"_s);
    EXPECT_EQ(phaseLabel(CalendarEventPhase::finished, true), u"FINISHED"_s);
    // The first count is singularised at 1 ("1 event"). The task count stays plural at 0 ("0 open
    // tasks").
    EXPECT_EQ(countsLine(1, 0), u"1 event · 0 open tasks"_s);
    EXPECT_EQ(countsLine(2, 1), u"2 events · 1 open task"_s);
    // Both counts at zero give an empty string, and the "done" part is left out while its count is
    // zero.
    EXPECT_EQ(tasksCount(0, 0), QString());
    EXPECT_EQ(tasksCount(2, 0), u"2 open"_s);
    EXPECT_EQ(tasksCount(2, 1), u"2 open · 1 done"_s);

    // The expected times come from the locale's own short format rather than a fixed string, so
    // the test follows the locale data in use.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto shortTime = [&](int h) { return us.toString(QTime(h, 0), QLocale::ShortFormat); };
    EXPECT_EQ(timeText(events[0], berlin(), us), shortTime(9) + u" – "_s + shortTime(10));
    // Pins at least that the US form has no leading zero on the hour.
    EXPECT_TRUE(shortTime(9).startsWith(u"9:00"_s));
    EXPECT_EQ(timeText(events[1], berlin(), us), u"All day"_s);
    EXPECT_EQ(timeText(events[0], berlin(), QLocale::c()), u"09:00 – 10:00"_s); // no seconds
    // `rowHelp` is the calendar name alone, with " · " and the location appended once a location
    // is set.
    CalendarMeeting located = events[0];
    EXPECT_EQ(rowHelp(located), u"Work"_s);
    located.location = u"Room 4"_s;
    EXPECT_EQ(rowHelp(located), u"Work · Room 4"_s);
    // 2 March 2026 is a Monday, and the US form drops the year.
    EXPECT_EQ(dayHeading(at(2, 9), berlin(), us), u"Monday, March 2"_s);
}

TEST(CalendarPageRules, MonthCellsCarryAtMostThreeDotsAndTheirCount)
{
    QList<CalendarMeeting> events;
    // Distinct colours 1 to 5 let the dot check see which events' colours were kept and in what
    // order.
    const quint32 colors[] = { 1, 2, 3, 4, 5 };
    for (int i = 0; i < 5; ++i)
        events.append(event(u"E%1"_s.arg(i), at(2, 9 + i), at(2, 10 + i), false, colors[i]));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    Calendar monday = berlin();
    monday.setFirstWeekday(2);
    // The arguments are the month shown, the selected day (2 March) and now (10 March 12:00).
    // March 2026 starts on a Sunday, so a Monday-first grid opens with six February days: cells 0
    // to 5 are 23 to 28 February, cell 6 is 1 March, cell 7 is 2 March and cell 15 is 10 March.
    // Thirty-one days starting on a week's last day need six rows, which makes 42 cells.
    const QList<DayCell> cells = monthCells(at(1, 0), at(2, 0), at(10, 12), events, monday, us);
    ASSERT_EQ(cells.size(), 42);
    EXPECT_EQ(cells[0].number, 23);
    EXPECT_FALSE(cells[0].inMonth);
    const DayCell &second = cells[7]; // Monday 2 March
    EXPECT_EQ(second.number, 2);
    EXPECT_TRUE(second.selected);
    // The dots are the first three colours in event order, while the accessible name still counts
    // all five events.
    EXPECT_EQ(second.dots, (QList<quint32> { 1, 2, 3 }));
    EXPECT_EQ(second.accessibleName, u"Monday, March 2, 2026, 5 events"_s);
    EXPECT_TRUE(cells[15].today); // Tuesday 10 March
    // First weekday 2 makes the week start on Monday. The plain `berlin()` calendar starts on
    // Sunday.
    EXPECT_EQ(weekdayHeadings(monday, us).first(), u"Mon"_s);
    EXPECT_EQ(weekdayHeadings(berlin(), us).first(), u"Sun"_s);
    EXPECT_EQ(monthTitle(at(1, 0), berlin(), us), u"March 2026"_s);
    // Each locale's own form, never one fixed pattern.
    EXPECT_EQ(monthTitle(at(1, 0), berlin(), QLocale(u"ja_JP"_s)), u"2026年3月"_s);
    EXPECT_EQ(monthTitle(at(1, 0), berlin(), QLocale(u"hu_HU"_s)), u"2026. március"_s);
    // Previous from January is December of the year before.
    EXPECT_EQ(movedMonth(*berlin().date(2026, 1, 1), -1, berlin()), *berlin().date(2025, 12, 1));
    EXPECT_EQ(movedMonth(at(1, 0), 1, berlin()), *berlin().date(2026, 4, 1));
}

TEST(CalendarPageRules, GridMovesLandOnTheirDays)
{
    Calendar monday = berlin();
    monday.setFirstWeekday(2);
    const auto day = [](int y, int m, int d) { return *berlin().date(y, m, d); };
    const struct {
        GridMove move;
        const Calendar &calendar;
        Instant from;
        Instant expected;
    } cases[] = {
        { GridMove::nextDay, berlin(), day(2026, 3, 31), day(2026, 4, 1) },
        { GridMove::previousDay, berlin(), day(2026, 3, 29), day(2026, 3, 28) }, // DST night
        { GridMove::nextWeek, berlin(), day(2026, 3, 26), day(2026, 4, 2) },
        { GridMove::previousWeek, berlin(), day(2026, 1, 3), day(2025, 12, 27) },
        { GridMove::nextMonth, berlin(), day(2026, 1, 31), day(2026, 2, 28) },
        { GridMove::previousMonth, berlin(), day(2026, 3, 15), day(2026, 2, 15) },
        // Wednesday 11 March: Sunday to Saturday, or Monday to Sunday.
        { GridMove::weekStart, berlin(), day(2026, 3, 11), day(2026, 3, 8) },
        { GridMove::weekEnd, berlin(), day(2026, 3, 11), day(2026, 3, 14) },
        { GridMove::weekStart, monday, day(2026, 3, 11), day(2026, 3, 9) },
        { GridMove::weekEnd, monday, day(2026, 3, 11), day(2026, 3, 15) },
        { GridMove::weekStart, monday, day(2026, 3, 9), day(2026, 3, 9) },
    };
    // On failure, the message prints the move as its number and the start instant in Unix seconds,
    // to show which case broke.
    for (const auto &c : cases)
        EXPECT_EQ(movedDay(c.from, c.move, c.calendar), c.expected)
            << int(c.move) << " " << c.from.unixSeconds();
}

TEST(CalendarPageRules, TasksCardAndConnectionButton)
{
    // The title is "Today’s tasks" only when the given day is the day of now (the second
    // argument). Any other day gets the generic title.
    EXPECT_EQ(tasksTitle(at(10, 0), at(10, 15), berlin()), u"Today’s tasks"_s);
    EXPECT_EQ(tasksTitle(at(11, 0), at(10, 15), berlin()), u"Tasks for this day"_s);
    // These two counts pin where the wording switches from "Add task" to "Edit tasks".
    EXPECT_EQ(planButtonText(2), u"Add task"_s);
    EXPECT_EQ(planButtonText(3), u"Edit tasks"_s);
    struct Case {
        bool connected, authorized, requesting;
        const char16_t *title;
        bool enabled;
        ConnectionAction action;
    };
    // Connected and authorised gives "Disconnect" even while a request is running. Otherwise a
    // running request shows a disabled "Connecting…", and the action still depends on whether the
    // store is connected (reconnect or connect). Connected but unauthorised and idle offers
    // "Reconnect calendar access".
    const Case cases[] = {
        { true, true, true, u"Disconnect", true, ConnectionAction::disconnect },
        { true, false, true, u"Connecting…", false, ConnectionAction::reconnect },
        { true, false, false, u"Reconnect calendar access", true, ConnectionAction::reconnect },
        { false, false, true, u"Connecting…", false, ConnectionAction::connect },
        { false, true, false, u"Connect calendars", true, ConnectionAction::connect },
    };
    for (const Case &c : cases) {
        const ConnectionButton button = connectionButton(c.connected, c.authorized, c.requesting);
        EXPECT_EQ(button.title, QString::fromUtf16(c.title));
        EXPECT_EQ(button.enabled, c.enabled);
        EXPECT_EQ(button.action, c.action);
    }
}

TEST(CalendarPageRules, ManageSheetSaysWhichStoreIsReadAndWhatItHolds)
{
    using Wording = PlatformTexts::CalendarWording;
    struct Case {
        Wording wording;
        QString location;
        std::optional<qsizetype> count;
        bool connected;
        QString expected;
        bool listed = true;
    };
    // Paths at or under this home folder are shortened to "~", and a trailing slash is dropped.
    // "/home/meg/cal" stays in full because "/home/me" only matches a whole path component.
    const QString home = u"/home/me"_s;
    // In these cases a count of `nullopt` means the store couldn't be read. A count of 0 means it
    // was read and held nothing. Being connected drops the sentence that points to "Connect
    // calendars".
    const Case cases[] = {
        // Before connecting: the folder holds calendars, and the sheet says where to connect.
        { Wording::folder, u"/home/me/.calendars"_s, 3, false,
            u"Kelvo reads your calendars from the folder ~/.calendars. It holds 3 calendars. "
            "Choose “Connect calendars” above to use them."_s },
        { Wording::folder, u"/home/me/.calendars/"_s, 1, true,
            u"Kelvo reads your calendars from the folder ~/.calendars. It holds 1 calendar."_s },
        { Wording::folder, u"/srv/cal"_s, 0, false,
            u"Kelvo reads your calendars from the folder /srv/cal. No calendars found. Check that "
            "your sync tool (vdirsyncer, for example) writes your calendars into Kelvo’s "
            "calendar folder."_s },
        { Wording::folder, u"/home/meg/cal"_s, std::nullopt, true,
            u"Kelvo reads your calendars from the folder /home/meg/cal. The folder isn’t there "
            "or can’t be read."_s },
        { Wording::desktop, {}, 2, false,
            u"Kelvo reads your calendars from your desktop’s calendar service (Evolution Data "
            "Server). It has 2 calendars. Choose “Connect calendars” above to use them."_s },
        { Wording::desktop, {}, std::nullopt, true,
            u"Kelvo reads your calendars from your desktop’s calendar service (Evolution Data "
            "Server). It isn’t answering."_s },
        // Not listed yet: no count, and no "none found" either.
        { Wording::folder, u"/home/me/.calendars"_s, 0, false,
            u"Kelvo reads your calendars from the folder ~/.calendars. Looking for calendars…"_s,
            false },
        { Wording::folder, u"/home/meg/cal"_s, std::nullopt, true,
            u"Kelvo reads your calendars from the folder /home/meg/cal. The folder isn’t there "
            "or can’t be read."_s,
            false },
    };
    // The failure message streams the location and the count, with -1 standing for no count.
    for (const Case &c : cases)
        EXPECT_EQ(
            storeSummary(c.wording, c.location, home, c.count, c.connected, c.listed), c.expected)
            << qPrintable(c.location) << " " << c.count.value_or(-1);
}

// Reasons are listed in a fixed order, not the order of the input. For example, malformed, too
// large, malformed gives "1 too large, 2 malformed", and "not a file" comes after "too complex".
// An empty list gives an empty string.
TEST(CalendarPageRules, SkippedFilesAreCountedByReason)
{
    using R = SkippedFile::Reason;
    const struct {
        QList<SkippedFile> files;
        QString expected;
    } cases[] = {
        { {}, QString() },
        { { { u"a.ics"_s, R::empty } }, u"1 file skipped: 1 empty."_s },
        { { { u"a.ics"_s, R::malformed }, { u"b.ics"_s, R::tooLarge },
              { u"c.ics"_s, R::malformed } },
            u"3 files skipped: 1 too large, 2 malformed."_s },
        { { { u"a.ics"_s, R::unreadable }, { u"b.ics"_s, R::noEvents }, { u"c.ics"_s, R::binary },
              { u"d.ics"_s, R::empty } },
            u"4 files skipped: 1 binary, 1 empty, 1 no events, 1 unreadable."_s },
        { { { u"tz.ics"_s, R::tooComplex }, { u"gone.ics"_s, R::brokenLink },
              { u"x.ics"_s, R::notAFile }, { u"y.ics"_s, R::notAFile } },
            u"4 files skipped: 1 too complex, 2 not a file, 1 link to nothing."_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(skippedSummary(c.files), c.expected);
    // A single skipped file reads as its name, a colon, and the reason in the same words the
    // summary uses.
    EXPECT_EQ(skippedLine({ u"Team lunch.ics"_s, R::tooLarge }), u"Team lunch.ics: too large"_s);
    // A name that holds line breaks and a terminal's codes is one line of the list.
    EXPECT_EQ(skippedLine({ u"evil\n\x1b[31mKELVO FAKE\x1b[0m\u202E\n.ics"_s, R::empty }),
        u"evil [31mKELVO FAKE[0m .ics: empty"_s);
    // The page counts every chosen calendar's together.
    EXPECT_EQ(skippedOnPage({ { u"a"_s, { { u"x.ics"_s, R::tooComplex } } },
                  { u"b"_s, { { u"y.ics"_s, R::tooComplex }, { u"z.ics"_s, R::empty } } } }),
        u"3 files skipped: 1 empty, 2 too complex. Manage calendars names them."_s);
    // With no calendars there is nothing to report, so the page shows no line at all.
    EXPECT_TRUE(skippedOnPage({}).isEmpty());
}

// One title reads "The calendar …" and two or more read "The calendars …", joined by commas and a
// final "and". `inSheet` picks "below" over "in Manage calendars". A name of 500 characters is cut
// to its first 59 followed by "…".
TEST(CalendarPageRules, MissingCalendarsAreNamedWithWhereToChooseAgain)
{
    using CalendarPageRules::missingCalendars;
    const struct {
        QStringList titles;
        bool inSheet;
        QString text;
    } cases[] = {
        { {}, false, {} },
        { { u"Work"_s }, false,
            u"The calendar “Work” you chose is no longer there. Choose again in Manage calendars."_s },
        { { u"Home"_s, u"Work"_s }, true,
            u"The calendars “Home” and “Work” you chose are no longer there. Choose again below."_s },
        { { u"A"_s, u"B"_s, u"C"_s }, true,
            u"The calendars “A”, “B” and “C” you chose are no longer there. Choose again below."_s },
        // A folder's name of any length stays well within a line or two.
        { { QString(500, u'x') }, true,
            u"The calendar “"_s + QString(59, u'x')
                + u"…” you chose is no longer there. Choose again below."_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(missingCalendars(c.titles, c.inSheet), c.text)
            << c.titles.join(u',').toStdString();
}

// Offsets are in minutes and shown as UTC±HH:MM with a true minus sign. For example, -570 gives
// UTC−09:30 and -899 gives UTC−14:59. Equal offsets from different calendars are shown once. Past
// three, both the calendars and the distinct offsets are reduced to a count: five calendars with
// five distinct offsets give three names plus "2 other calendars", and three offsets plus "2
// more". The singular "calendar" and "a fixed offset" follow the counts.
TEST(CalendarPageRules, FixedOffsetsNameTheirCalendarsAndOffsets)
{
    const QString follow = u" instead of a time zone; their times follow that offset, not "
                           u"daylight saving."_s;
    const QString followMany = u" instead of a time zone; their times follow those offsets, "
                               u"not daylight saving."_s;
    const struct {
        QList<FixedOffsetCalendar> calendars;
        QString text;
    } cases[] = {
        { {}, {} },
        { { { u"Work"_s, { 60 } } },
            u"Some events in “Work” name a fixed offset (UTC+01:00)"_s + follow },
        { { { u"Work"_s, { -300, 60, 330 } } },
            u"Some events in “Work” name fixed offsets (UTC−05:00, UTC+01:00 and UTC+05:30)"_s
                + followMany },
        // One offset in two calendars is one offset.
        { { { u"Home"_s, { 60 } }, { u"Work"_s, { 60 } } },
            u"Some events in “Home” and “Work” name a fixed offset (UTC+01:00)"_s + follow },
        { { { u"A"_s, { -570 } }, { u"B"_s, { 0 } }, { u"C"_s, { 60 } } },
            u"Some events in “A”, “B” and “C” name fixed offsets (UTC−09:30, UTC+00:00 and "
            u"UTC+01:00)"_s
                + followMany },
        // Past three, the rest are counted.
        { { { u"A"_s, { 60, 120 } }, { u"B"_s, { 180 } }, { u"C"_s, { 240 } }, { u"D"_s, { 300 } },
              { u"E"_s, { 60 } } },
            u"Some events in “A”, “B”, “C” and 2 other calendars name fixed offsets "
            u"(UTC+01:00, UTC+02:00, UTC+03:00 and 2 more)"_s
                + followMany },
        { { { u"A"_s, { 60 } }, { u"B"_s, { 60 } }, { u"C"_s, { 60 } }, { u"D"_s, { 60 } } },
            u"Some events in “A”, “B”, “C” and 1 other calendar name a fixed offset "
            u"(UTC+01:00)"_s
                + follow },
        // A folder's name of any length stays well within a line or two.
        { { { QString(500, u'x'), { -899 } } },
            u"Some events in “"_s + QString(59, u'x') + u"…” name a fixed offset (UTC−14:59)"_s
                + follow },
    };
    for (const auto &c : cases) {
        QStringList titles;
        for (const FixedOffsetCalendar &calendar : c.calendars)
            titles << calendar.title.left(10);
        EXPECT_EQ(fixedOffsets(c.calendars), c.text) << titles.join(u',').toStdString();
    }
}

TEST(CalendarEventEditorState, ProposesStartEndAndCalendar)
{
    struct Case {
        Instant now;
        Instant day;
        Instant start;
    };
    // In these cases the proposed start is the first quarter hour at least 15 minutes after now.
    // For example, 10:07 gives 10:30, 10:00:00 gives 10:15, and 23:50 rolls over to 00:15 on the
    // 11th. A day other than today's gets 09:00 on that day.
    const Case cases[] = {
        { at(10, 10, 7), at(10, 0), at(10, 10, 30) },
        { at(10, 10, 0, 0), at(10, 0), at(10, 10, 15) },
        { at(10, 23, 50), at(10, 0), at(11, 0, 15) },
        { at(10, 10, 7), at(12, 0), at(12, 9, 0) },
    };
    for (const Case &c : cases) {
        const CalendarEventEditorState state(c.day, c.now, {}, {}, berlin());
        EXPECT_EQ(state.start(), c.start);
        // The proposed event lasts one hour.
        EXPECT_EQ(state.end(), c.start + 3600);
        EXPECT_FALSE(state.allDay());
    }
    const StoreCalendar c { u"C"_s, u"C"_s, u"acct"_s, true, 0 };
    const StoreCalendar b { u"B"_s, u"B"_s, u"acct"_s, true, 0 };
    // The first calendar in list order that is also among the chosen ids is picked ("B"). With no
    // match, the first in the list is picked ("C"). An empty list gives an empty id.
    EXPECT_EQ(CalendarEventEditorState::proposedCalendar({ c, b }, { u"A"_s, u"B"_s }), u"B"_s);
    EXPECT_EQ(CalendarEventEditorState::proposedCalendar({ c, b }, { u"A"_s }), u"C"_s);
    EXPECT_EQ(CalendarEventEditorState::proposedCalendar({}, { u"A"_s }), QString());
    // The picker shows the calendar's name and account joined by " · ".
    EXPECT_EQ(CalendarEventEditorState::pickerText(c), u"C · acct"_s);
}

TEST(CalendarEventEditorState, KeepsTheEndAfterTheStart)
{
    const StoreCalendar cal { u"cal"_s, u"Cal"_s, u"acct"_s, true, 0 };
    CalendarEventEditorState state(at(10, 0), at(10, 10, 7), { cal }, {}, berlin());
    // A title that is empty, or only whitespace and line breaks, blocks saving. Surrounding spaces
    // around real text do not.
    EXPECT_FALSE(state.canSave());
    state.title = u"  \n "_s;
    EXPECT_FALSE(state.canSave());
    state.title = u" Lunch "_s;
    EXPECT_TRUE(state.canSave());

    // The end follows the start, keeping the length, until it is set by hand.
    state.setStart(at(10, 12));
    // The proposal was 10:30 to 11:30. Moving the start to 12:00 carries the end to 13:00, keeping
    // the one hour.
    EXPECT_EQ(state.end(), at(10, 13));
    state.setStart(at(10, 9));
    EXPECT_EQ(state.end(), at(10, 10));
    // Switching to all-day makes the end the start's own day. Switching back restores a one-hour
    // length.
    state.setAllDay(true);
    EXPECT_EQ(state.end(), state.start());
    state.setAllDay(false);
    EXPECT_EQ(state.end(), state.start() + 3600);

    state.setAllDay(true);
    state.setStart(at(12, 0));
    EXPECT_EQ(state.end(), at(12, 0));
    // Setting the end by hand stops it following the start, so the later start leaves the end
    // before it. That is refused by `checkFields` and blocks saving until the start moves back.
    state.setEnd(at(13, 0));
    state.setStart(at(29, 0));
    EXPECT_EQ(state.end(), at(13, 0));
    EXPECT_EQ(
        state.checkFields(), Result<void>(Failure::service(u"The end is before the start."_s)));
    EXPECT_FALSE(state.canSave());
    // For all-day events, an end on the start's own day is allowed.
    state.setStart(at(13, 0));
    EXPECT_TRUE(state.checkFields().ok());
    EXPECT_TRUE(state.canSave());

    state.setAllDay(false);
    // The same hand-set end rule holds for timed events: a start one minute after the end is left
    // unfixed and blocks saving.
    state.setEnd(at(13, 10));
    state.setStart(at(13, 11));
    EXPECT_EQ(state.end(), at(13, 10));
    EXPECT_FALSE(state.canSave());
}

// The save test runs once per store kind listed in the instantiation, which here is only the vdir
// folder store.
class EditorSave : public EngineTest
{
};
INSTANTIATE_TEST_SUITE_P(Stores, EditorSave, testing::Values(StoreKind::vdir), storeKindName);

TEST_P(EditorSave, AFailedSaveSaysWhyAndARetrySaves)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    CalendarCompanion &engine = connectedEngine();
    CalendarEventEditorState state(
        local(2026, 3, 12), m_clock->now(), engine.writableCalendars(), engine.selected(), m_local);
    // The newly added calendar is the one the editor proposes.
    EXPECT_EQ(state.calendarId, cal);
    state.title = u"Review"_s;
    // An end equal to the start gets past the editor and is refused on save. The store's reason is
    // prefixed with "Couldn’t save your event: ". `saving()` is false again afterwards, so a retry
    // can go ahead.
    state.setEnd(state.start());
    const Result<void> refused = state.save(engine);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().reason,
        u"Couldn’t save your event: The event must end after it starts."_s);
    EXPECT_FALSE(state.saving());
    // A half-hour event then saves. Its start is the proposed 09:00 on 12 March, and it shows in
    // the engine's events and in the calendar's stored events.
    state.setEnd(state.start() + 1800);
    EXPECT_TRUE(state.save(engine).ok());
    ASSERT_EQ(engine.events().size(), 1); // inside the shown month, on its day
    EXPECT_EQ(engine.events()[0].start, local(2026, 3, 12, 9, 0));
    EXPECT_EQ(fixture().savedEvents(cal).size(), 1);
}
