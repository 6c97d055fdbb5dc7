#pragma once

#include <libical/ical.h>

#include <QList>

namespace Ical
{
// Whether libical can work out the changes of every zone the calendars define in a
// bounded time: false for a file whose zones cost more than real ones do.
bool zonesAffordable(const QList<icalcomponent *> &calendars);
} // namespace Ical
