// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "model/time/calendar.h"
#include "platform/ical/ical_event_file_impl.h"

// What a file's events are worked out to once, when it is read: which overrides stand and
// where each counted series ends.
namespace Ical
{
// Steps of the walk that finds where a COUNT ends, for all of a file's series.
constexpr int kCountStepsPerFile = 100000;

// Where each COUNT rule ends, so a window far past its start jumps there instead of
// walking the series from its start: arithmetic for plain daily and weekly rules, a
// walk of the rule for the others.
void findCountEnds(Event &event, const Calendar &local, int &stepsLeft);

// Where a filtered sub-daily COUNT rule ends, walked once from its start, so its windows
// jump there too; plain ones the walk works out by arithmetic every time.
void findSubDailyCountEnds(Event &event, const IcalEventFile::Impl &impl, int &stepsLeft);

// A sync tool that writes a file twice leaves a series in it twice, each copy with its
// own overrides. Masters are numbered by version (SEQUENCE, DTSTAMP, LAST-MODIFIED;
// identical copies are one version), and an override goes with the latest version its
// own SEQUENCE reaches (of those with its number, the latest edited no later than it),
// wherever it stands in the file. One older than every version goes with the master
// before it in its calendar object, else the first after it.
void assignCopies(QList<Event> &events);

// An override stands unless its master excludes its instance or it goes with a copy of
// the series that a later edit superseded. A lower SEQUENCE than the master's alone does
// not hide it: calendar programs raise the series' number without touching its overrides.
void dropStaleOverrides(QList<Event> &events, const IcalEventFile::Impl &impl);

// A file written twice by a sync tool holds one event twice: the later edit counts, by
// SEQUENCE, then DTSTAMP, then place in the file.
void keepLatestEdits(QList<Event> &events);
} // namespace Ical
