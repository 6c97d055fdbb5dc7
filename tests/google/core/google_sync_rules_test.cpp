// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonArray>

#include <gtest/gtest.h>

#include "google/core/google_sync_rules.h"

namespace
{

// All event times below are measured from this instant, for example 1781519400 is 1800 seconds
// (half an hour) after it.
const Instant kNow = Instant::fromUnixSeconds(1781517600); // 2026-06-15 10:00:00 UTC

// A timed start or end, given as an RFC 3339 date-time.
QJsonObject at(const QString &dateTime)
{
    return { { QStringLiteral("dateTime"), dateTime } };
}

// An all-day start or end, given as a plain date.
QJsonObject on(const QString &date)
{
    return { { QStringLiteral("date"), date } };
}

// The smallest event the rules accept: a string id and start and end objects.
QJsonObject event(QJsonObject start, QJsonObject end)
{
    return { { QStringLiteral("id"), QStringLiteral("ev") }, { QStringLiteral("start"), start },
        { QStringLiteral("end"), end } };
}

// Takes the object by value and returns the changed copy, so shared fixtures such as soon stay
// untouched across cases.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

} // namespace

TEST(GoogleSyncRules, EventRules)
{
    // Berlin serves as the fallback calendar whenever an event's own zone cannot be used.
    const Calendar berlin = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    const GoogleCalendarChoice calendar { QStringLiteral("cal@x"), QStringLiteral("Team"),
        GoogleSyncRules::kSystemBlue, QStringLiteral("America/New_York") };
    const QJsonObject soon = event(
        at(QStringLiteral("2026-06-15T10:30:00Z")), at(QStringLiteral("2026-06-15T11:00:00Z")));
    // The declining attendee is the one marked self. In the "declined by me" case that entry comes
    // second, so the search must look past the first attendee.
    const QJsonObject me { { QStringLiteral("self"), true },
        { QStringLiteral("responseStatus"), QStringLiteral("declined") } };
    const QJsonObject other { { QStringLiteral("email"), QStringLiteral("o@x") },
        { QStringLiteral("responseStatus"), QStringLiteral("declined") } };
    struct Case {
        const char *name;
        QJsonObject event;
        bool kept;
    };
    // An event is dropped if it is cancelled, declined by self, or ends at or before now; "ends
    // now" shows the end must be strictly later. It is also dropped if its id is not a string or a
    // time cannot be read. A bad dateTime is not rescued by a valid date in the same object.
    const std::vector<Case> cases = {
        { "plain", soon, true },
        { "cancelled", with(soon, QStringLiteral("status"), QStringLiteral("cancelled")), false },
        { "confirmed", with(soon, QStringLiteral("status"), QStringLiteral("confirmed")), true },
        { "declined by me", with(soon, QStringLiteral("attendees"), QJsonArray { other, me }),
            false },
        { "declined by another", with(soon, QStringLiteral("attendees"), QJsonArray { other }),
            true },
        { "ended a minute ago",
            event(at(QStringLiteral("2026-06-15T09:00:00Z")),
                at(QStringLiteral("2026-06-15T09:59:00Z"))),
            false },
        { "ends now",
            event(at(QStringLiteral("2026-06-15T09:00:00Z")),
                at(QStringLiteral("2026-06-15T10:00:00Z"))),
            false },
        { "in progress",
            event(at(QStringLiteral("2026-06-15T09:00:00Z")),
                at(QStringLiteral("2026-06-15T11:00:00Z"))),
            true },
        { "no id", with(soon, QStringLiteral("id"), 7), false },
        { "start not an object", with(soon, QStringLiteral("start"), QStringLiteral("x")), false },
        { "bad dateTime beside a date",
            event(QJsonObject { { QStringLiteral("dateTime"), QStringLiteral("2026-06-15 10:30") },
                      { QStringLiteral("date"), QStringLiteral("2026-06-16") } },
                on(QStringLiteral("2026-06-17"))),
            false },
        { "hour 24",
            event(at(QStringLiteral("2026-06-15T24:00:00Z")),
                at(QStringLiteral("2026-06-15T23:00:00Z"))),
            false },
        { "not an object", QJsonObject(), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(GoogleSyncRules::meeting(c.event, calendar, kNow, berlin).has_value(), c.kept)
            << c.name;

    const CalendarMeeting plain = *GoogleSyncRules::meeting(soon, calendar, kNow, berlin);
    // The id joins the calendar id, the event id and the start as Unix seconds with one decimal,
    // separated by "|". Here the start is kNow + 1800 = 1781519400.
    EXPECT_EQ(plain.id, QStringLiteral("google:cal@x|ev|1781519400.0"));
    // A missing summary becomes "Meeting", but an explicit empty summary stays empty, as the
    // titled case shows.
    EXPECT_EQ(plain.title, QStringLiteral("Meeting"));
    EXPECT_EQ(plain.calendarId, QStringLiteral("cal@x"));
    EXPECT_EQ(plain.calendarName, QStringLiteral("Team"));
    EXPECT_EQ(plain.location, QString());
    EXPECT_EQ(plain.color, GoogleSyncRules::kSystemBlue);
    EXPECT_FALSE(plain.allDay);
    const CalendarMeeting titled
        = *GoogleSyncRules::meeting(with(with(soon, QStringLiteral("summary"), QString()),
                                        QStringLiteral("location"), QStringLiteral("Room 1")),
            calendar, kNow, berlin);
    EXPECT_EQ(titled.title, QString());
    EXPECT_EQ(titled.location, QStringLiteral("Room 1"));
}

TEST(GoogleSyncRules, EventTimes)
{
    const Calendar berlin = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    const auto unix
        = [](double seconds) { return std::optional(Instant::fromUnixSeconds(seconds)); };
    struct Case {
        const char *name;
        QJsonObject time;
        QString zone;
        std::optional<Instant> expected;
    };
    // Offsets are applied, so 12:30+02:00 and 06:30-04:00 both land on 10:30Z, which is
    // 1781519400. A date-time without a zone, or with an impossible day, gives nothing.
    const std::vector<Case> cases = {
        { "utc", at(QStringLiteral("2026-06-15T10:30:00Z")), {}, unix(1781519400) },
        { "fractional seconds", at(QStringLiteral("2026-06-15T10:30:00.25Z")), {},
            unix(1781519400.25) },
        { "offset", at(QStringLiteral("2026-06-15T12:30:00+02:00")), {}, unix(1781519400) },
        { "negative offset", at(QStringLiteral("2026-06-15T06:30:00-04:00")), {},
            unix(1781519400) },
        { "no zone", at(QStringLiteral("2026-06-15T10:30:00")), {}, std::nullopt },
        { "date only in dateTime", at(QStringLiteral("2026-06-15")), {}, std::nullopt },
        { "31 June", at(QStringLiteral("2026-06-31T10:30:00Z")), {}, std::nullopt },
        // All-day dates start at midnight in the calendar's own zone.
        { "all-day in New York", on(QStringLiteral("2026-06-16")),
            QStringLiteral("America/New_York"), unix(1781582400) },
        { "all-day in Berlin", on(QStringLiteral("2026-06-16")), QStringLiteral("Europe/Berlin"),
            unix(1781560800) },
        { "unknown zone falls back", on(QStringLiteral("2026-06-16")), QStringLiteral("Mars/Base"),
            unix(1781560800) },
        { "bad date", on(QStringLiteral("2026-6-16")), QStringLiteral("Europe/Berlin"),
            std::nullopt },
        { "neither", QJsonObject(), {}, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(GoogleSyncRules::date(c.time, c.zone, berlin), c.expected) << c.name;

    const GoogleCalendarChoice ny { QStringLiteral("c"), QStringLiteral("C"),
        GoogleSyncRules::kSystemBlue, QStringLiteral("America/New_York") };
    const auto allDay = GoogleSyncRules::meeting(
        event(on(QStringLiteral("2026-06-16")), on(QStringLiteral("2026-06-17"))), ny, kNow,
        berlin);
    ASSERT_TRUE(allDay);
    EXPECT_TRUE(allDay->allDay);
    EXPECT_EQ(allDay->start, *unix(1781582400));
    // Two consecutive all-day dates span exactly 86400 seconds in New York.
    EXPECT_EQ(allDay->end - allDay->start, 86400);
}

TEST(GoogleSyncRules, CalendarChoicesAndTheWindow)
{
    // A calendar with only an id gets the name "Google Calendar", the system blue colour and the
    // zone passed as the second argument.
    EXPECT_EQ(GoogleSyncRules::choice({ { QStringLiteral("id"), QStringLiteral("a") } },
                  QStringLiteral("Europe/Berlin")),
        (GoogleCalendarChoice { QStringLiteral("a"), QStringLiteral("Google Calendar"),
            GoogleSyncRules::kSystemBlue, QStringLiteral("Europe/Berlin") }));
    // Calendars marked deleted, or lacking an id, yield no choice.
    EXPECT_FALSE(GoogleSyncRules::choice(
        { { QStringLiteral("id"), QStringLiteral("a") }, { QStringLiteral("deleted"), true } },
        {}));
    EXPECT_FALSE(
        GoogleSyncRules::choice({ { QStringLiteral("summary"), QStringLiteral("a") } }, {}));

    const Calendar berlin = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    // The window opens at the local midnight of now's day in Berlin (22:00Z the evening before).
    // It closes seven days after now, and the printed form carries no fractional seconds, so the
    // added half second does not show.
    const auto window = GoogleSyncRules::window(kNow + 0.5, berlin);
    ASSERT_TRUE(window);
    EXPECT_EQ(
        GoogleSyncRules::internetDateTime(window->start), QStringLiteral("2026-06-14T22:00:00Z"));
    EXPECT_EQ(
        GoogleSyncRules::internetDateTime(window->end), QStringLiteral("2026-06-22T10:00:00Z"));
    // The calendar id is percent-encoded as a single path segment, so "@", "#" and the space
    // cannot split or end the path.
    EXPECT_EQ(
        GoogleSyncRules::eventsPath(QStringLiteral("a@b#c d")), "/calendars/a%40b%23c%20d/events");
}
