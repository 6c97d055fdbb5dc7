// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libical/ical.h>

#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"

// The zones of a calendar file's times: found by any name calendar programs write, and
// times converted between libical's values and instants.
namespace Ical
{
// A time read from a property: the libical value and the zone it is in (none: floating,
// or a date).
struct ZonedTime {
    icaltimetype time = icaltime_null_time();
    const icaltimezone *zone = nullptr;
    bool unknownZone = false; // named a zone nothing defines: not to be guessed

    bool isNull() const { return icaltime_is_null_time(time); }
};

// `calendar` is the VCALENDAR whose VTIMEZONEs the property may name. Sets `unknown` for
// a zone named that neither the file, libical, nor a table of other names knows.
const icaltimezone *zoneFor(
    icalcomponent *calendar, icalproperty *property, const icaltimetype &time, bool &unknown);

// For a zone named only by its offset from UTC ("UTC+01", no VTIMEZONE), that offset in
// minutes east: its daylight-saving rule, if its writer had one, is not known.
std::optional<int> fixedOffsetOf(const icaltimezone *zone);

// None for a null or invalid time; a date is the local midnight it begins at, a time
// without a zone the local time.
std::optional<Instant> toInstant(
    const icaltimetype &time, const icaltimezone *zone, const Calendar &local);

// A local instant back into the frame of a start value, for jumping a recurrence ahead.
icaltimetype inFrameOf(Instant instant, const ZonedTime &frame, const Calendar &local);

// The time as a bare wall-clock time, without its zone.
icaltimetype bare(icaltimetype time);
} // namespace Ical
