// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "model/time/instant.h"

// The local calendar of the rules: Gregorian, in one time zone, weekday 1 = Sunday to
// 7 = Saturday. A local time skipped by a daylight-saving change resolves to the next
// valid time (02:30 on a spring-forward night gives 03:00); a local time that occurs
// twice resolves to its first occurrence. Backed by ICU; the zone is a parameter so
// tests pin zones with DST. Queries reuse one ICU calendar, so a Calendar belongs to one
// thread (copies are independent).
class Calendar
{
public:
    struct Components {
        int year = 0;
        int month = 0; // 1...12
        int day = 0; // 1...31
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0; // 1 = Sunday ... 7 = Saturday
    };

    // The system's time zone.
    static Calendar current();
    // An IANA zone such as "Europe/Berlin"; none for an unknown id.
    static std::optional<Calendar> forTimeZone(const QString &ianaId);

    Calendar(const Calendar &other);
    Calendar &operator=(const Calendar &other);
    Calendar(Calendar &&other) noexcept;
    Calendar &operator=(Calendar &&other) noexcept;
    ~Calendar();

    QString timeZoneId() const;
    // Whether both are of one zone; cheap enough for every second.
    bool sameZone(const Calendar &other) const;

    // Local fields of an instant; none for instants outside the calendar's range.
    std::optional<Components> components(Instant instant) const;
    int hour(Instant instant) const; // -1 when out of range

    // The instant of a local date and time. Fields are checked (month 1...12, day within
    // the month, hour 0...23, minute and second 0...59); none when one is out of range.
    std::optional<Instant> date(
        int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    int daysInMonth(int year, int month) const; // 0 for a month outside 1...12

    std::optional<Instant> startOfDay(Instant instant) const;
    // The same local time `days` days later (or earlier), resolved as above.
    std::optional<Instant> addingDays(Instant instant, int days) const;
    bool isSameDay(Instant a, Instant b) const;

    // The first instant strictly later than `after` whose local time is
    // hour:minute:second (and, when given, whose weekday is `weekday`); none when no
    // such time exists (out-of-range fields).
    std::optional<Instant> nextMatch(Instant after, int hour, int minute, int second,
        std::optional<int> weekday = std::nullopt) const;

    // Month grids: the weekday a week starts on (1 = Sunday ... 7 = Saturday). current()
    // takes it from the user's locale; forTimeZone() starts on Sunday.
    int firstWeekday() const;
    void setFirstWeekday(int weekday); // ignored outside 1...7
    // Qt numbers weekdays 1 = Monday ... 7 = Sunday; this is the one conversion.
    static int weekdayFromQt(int qtDayOfWeek);
    static int weekdayToQt(int weekday);

    // Midnight starting the 1st of the month holding the instant.
    std::optional<Instant> startOfMonth(Instant instant) const;
    // The same day and time `months` months later (or earlier); a day past the end of the
    // target month becomes its last day.
    std::optional<Instant> addingMonths(Instant instant, int months) const;

private:
    struct Impl;
    explicit Calendar(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
