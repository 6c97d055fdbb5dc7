// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libical/ical.h>

#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/ical/ical_zones.h"

// What the reader makes of a recurrence rule's shape before expanding it.
namespace Ical
{
// Whether a BY list of a rule holds anything.
bool hasFilter(const short *list);

// Whether `value` is in a BY list of `size` entries at most.
bool listed(const short *list, int size, int value);

// A COUNT past this (COUNT=2147483647) whose end is not arithmetic (a plain daily or
// weekly rule, an unfiltered sub-daily one) is read as a series without end: walking it
// to its end would cost the whole walk on every read.
constexpr int kMostCount = 100000;

// libical searches unit by unit for a match and never gives up on a rule that cannot
// match (30 February), or on fine units with filters: such rules would hold the main
// thread for seconds or for ever. Those events keep only their first instance (the
// sub-daily shapes walkedHere() takes are walked by the reader instead).
bool expandable(const icalrecurrencetype &rule);

// libical checks a rule's filters candidate by candidate inside one step: every time the
// lists finer than the frequency give (BYHOUR × BYMINUTE × BYSECOND for a daily or
// coarser rule), each again for every BYSETPOS entry, on every day it passes until a day
// matches, which may be years (a Monday 29 February). A step of such a rule costs seconds
// to minutes that no budget checked between steps can stop: the file is refused.
bool stepBounded(const icalrecurrencetype &rule);

// Sub-daily rules Kelvo walks itself: libical steps through them by wall-clock time, so a
// series every few hours drifts by the hour a DST change moves, and it searches unit by
// unit for its filters inside one call that no budget reaches. These keep every start on
// DTSTART + k × INTERVAL and filter by the series' own clock.
bool walkedHere(const icalrecurrencetype &rule, const ZonedTime &start);

// The last start a rule's UNTIL allows, in the frame of the series' start: a UTC UNTIL
// is an instant, a floating one a wall-clock time of the start's zone, and a date the
// whole of that day. An all-day series' instances are dates, so a time there (Google's
// "T235959Z", Outlook's "T000000Z") names the date it is written on.
std::optional<Instant> lastStartAllowed(
    const icaltimetype &until, const ZonedTime &start, const Calendar &local);
} // namespace Ical
