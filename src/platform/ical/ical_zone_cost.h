// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <libical/ical.h>

namespace Ical
{
// Whether libical can work out the changes of every zone the calendars define in a
// bounded time: false for a file whose zones cost more than real ones do.
bool zonesAffordable(const QList<icalcomponent *> &calendars);
} // namespace Ical
