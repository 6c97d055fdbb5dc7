// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

#include "model/time/calendar.h"

// Where the run's time zone comes from. The composition root passes the system's, which
// follows a change of zone while Kelvo runs; a test passes a fixed one. Nothing else
// picks a zone.
class ZoneSource
{
public:
    virtual ~ZoneSource() = default;
    // The calendar of the zone now. Asked at every tick, so cheap while the zone stays.
    virtual const Calendar &calendar() = 0;
};

// One zone for the whole run.
class FixedZone final : public ZoneSource
{
public:
    explicit FixedZone(Calendar calendar)
        : m_calendar(std::move(calendar))
    {
    }
    const Calendar &calendar() override { return m_calendar; }

private:
    Calendar m_calendar;
};
