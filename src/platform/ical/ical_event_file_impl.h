// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <libical/ical.h>

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/ical/ical_event_file.h"
#include "platform/ical/ical_zones.h"

namespace Ical
{
struct ComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
} // namespace Ical

// What a read file holds: its events, each a master or an override, as the reading and
// indexing left them for the expansion.
struct IcalEventFile::Impl {
    // One VEVENT: a master (possibly recurring) or an override of one instance.
    struct Event {
        icalcomponent *component = nullptr;
        icalcomponent *calendar = nullptr; // the VCALENDAR holding it, for its zones
        QString uid;
        std::optional<QString> title;
        QString location;
        Ical::ZonedTime start;
        Instant startInstant;
        std::optional<int> fixedOffset; // the start's zone is only an offset (minutes east)
        bool allDay = false;
        int durationDays = 0; // all-day events keep whole days across DST changes
        double durationSeconds = 0;
        // A timed event lasting whole days (DURATION:P1D) keeps them on its zone's clock
        // across a DST change, then `restSeconds` more.
        int nominalDays = 0;
        double restSeconds = 0;
        bool cancelled = false;
        bool declined = false;
        int sequence = 0;
        double stamp = 0; // DTSTAMP, in Unix seconds
        double lastModified = 0; // LAST-MODIFIED, in Unix seconds
        std::optional<Instant> recurrenceId; // set on overrides
        // The day of the instance it overrides, as written: an all-day series matches
        // its overrides by this.
        QDate recurrenceDate;
        bool thisAndFuture = false; // the override also changes every later instance
        bool recurs = false;
        QList<Instant> exdates;
        QList<QDate> exdateDates;
        QList<QDate> excludedDays; // dates excluding a timed series' instances on that day
        // Per RRULE, the last instance its COUNT allows, found once when read; none for no
        // COUNT, or one that runs on past what was walked.
        QList<std::optional<Instant>> countEnds;
        bool unknownZone = false;
        // Of a series written more than once in the file: which version of its master this
        // master is (identical copies share one), or an override goes with; -1 for an
        // override of a series written once.
        int copy = -1;

        // Which of two edits of one event is later: SEQUENCE, then DTSTAMP, then
        // LAST-MODIFIED.
        using Edit = std::tuple<int, double, double>;
        Edit edit() const { return { sequence, stamp, lastModified }; }
    };

    std::unique_ptr<icalcomponent, Ical::ComponentDeleter> root;
    QList<Event> events;
    Calendar local;

    explicit Impl(Calendar calendar)
        : local(std::move(calendar))
    {
    }

    Instant endOf(const Event &event, Instant start) const
    {
        if (event.allDay && event.durationDays > 0)
            return local.addingDays(start, event.durationDays)
                .value_or(start + event.durationSeconds);
        if (event.nominalDays > 0)
            return addingDaysIn(event.start, start, event.nominalDays) + event.restSeconds;
        return start + event.durationSeconds;
    }

    // The same wall-clock time `days` later in the zone of `frame` (local time for a
    // floating one).
    Instant addingDaysIn(const Ical::ZonedTime &frame, Instant instant, int days) const
    {
        if (!frame.zone)
            return local.addingDays(instant, days).value_or(instant + days * 86400.0);
        const double whole = std::floor(instant.unixSeconds());
        icaltimetype t = icaltime_from_timet_with_zone(time_t(whole), 0, frame.zone);
        // By the day count, not icaltime_adjust, which steps month by month.
        const QDate day = QDate(t.year, t.month, t.day).addDays(days);
        t.year = day.year();
        t.month = day.month();
        t.day = day.day();
        return Instant::fromUnixSeconds(
            double(icaltime_as_timet_with_zone(t, frame.zone)) + (instant.unixSeconds() - whole));
    }

    // The date of an instant on the clock of `frame` (local time for a floating one).
    QDate dateIn(const Ical::ZonedTime &frame, Instant instant) const
    {
        if (!frame.zone)
            return localDate(instant);
        const icaltimetype t = icaltime_from_timet_with_zone(
            time_t(std::floor(instant.unixSeconds())), 0, frame.zone);
        return QDate(t.year, t.month, t.day);
    }

    // Whether the master's EXDATEs take out the instance originally at `originalStart`
    // (written as on `writtenDay`).
    bool excludes(const Event &master, Instant originalStart, QDate writtenDay) const
    {
        if (master.allDay)
            return master.exdateDates.contains(writtenDay);
        return master.exdates.contains(originalStart)
            || (!master.excludedDays.isEmpty()
                && master.excludedDays.contains(dateIn(master.start, originalStart)));
    }

    QDate localDate(Instant instant) const
    {
        const std::optional<Calendar::Components> c = local.components(instant);
        return c ? QDate(c->year, c->month, c->day) : QDate();
    }
};

namespace Ical
{
using Event = IcalEventFile::Impl::Event;
} // namespace Ical
