// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "model/app_language.h"
#include "model/reminders/moment.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// The calendar engine as the tick sees it: asked once a second, it may hand back one
// meeting heads-up to deliver. `canDeliver` is true when a visit may be shown now
// (not paused, not quiet hours, nothing on screen). `calendar` is the store's, whose zone
// the engine follows. Never fails towards the caller.
class CalendarHeadsUp
{
public:
    virtual ~CalendarHeadsUp() = default;
    virtual std::optional<Moment> tick(
        Instant now, bool canDeliver, AppLanguage language, const Calendar &calendar)
        = 0;
};

// Until a calendar is connected: never a heads-up.
class NullCalendarHeadsUp final : public CalendarHeadsUp
{
public:
    std::optional<Moment> tick(Instant, bool, AppLanguage, const Calendar &) override
    {
        return std::nullopt;
    }
};
