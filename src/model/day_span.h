#pragma once

#include <optional>

#include "model/instant.h"

class Calendar;

// The local day holding an instant, as the half-open interval [start, end): a scan over
// a long history compares numbers instead of converting every date to a day.
struct DaySpan {
    Instant start;
    Instant end;

    bool contains(Instant instant) const { return instant >= start && instant < end; }

    // None for an instant outside the calendar's range.
    static std::optional<DaySpan> of(Instant instant, const Calendar &calendar);
};
