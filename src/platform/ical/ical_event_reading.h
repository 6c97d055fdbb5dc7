// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libical/ical.h>

#include <optional>

#include "platform/ical/ical_event_file.h"
#include "platform/ical/ical_event_file_impl.h"
#include "platform/ical/ical_zones.h"

// One VEVENT read into an event, and the values of its date properties.
namespace Ical
{
// A time, or a period's start with the period's length.
struct ZonedValue {
    ZonedTime time;
    std::optional<double> seconds; // a period's own length
};

ZonedValue readValue(icalcomponent *calendar, icalproperty *property);

// None for an event without a usable start, or an override of no instance. Lengths past
// ten years are cut to ten years.
std::optional<Event> readEvent(
    icalcomponent *calendar, icalcomponent *component, const IcalReadContext &context);
} // namespace Ical
