// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/time/calendar.h"
#include "platform/zone_source.h"
#include "support/test_calendars.h"

// A zone that moves when the test says, as the system's does when the user travels.
class FakeZoneSource final : public ZoneSource
{
public:
    explicit FakeZoneSource(Calendar start = zone())
        : now(std::move(start))
    {
    }
    const Calendar &calendar() override { return now; }

    Calendar now;
};
