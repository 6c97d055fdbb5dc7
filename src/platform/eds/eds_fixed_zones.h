// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/eds/eds_glib.h"

// The zone for a name that only gives an offset from UTC ("UTC+01"), one per offset, kept
// for the life of the program; none for any other name.
ICalTimezone *edsFixedOffsetZone(const char *name);

// For a zone made above, its offset in minutes east of UTC.
std::optional<int> edsFixedOffsetOf(ICalTimezone *zone);
