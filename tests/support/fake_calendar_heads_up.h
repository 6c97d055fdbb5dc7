// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <optional>
#include <utility>

#include "app/store/calendar_heads_up.h"
#include "model/reminders/moment.h"

// A calendar engine that hands out what the test queued and remembers what it was asked.
class FakeCalendarHeadsUp final : public CalendarHeadsUp
{
public:
    std::optional<Moment> tick(Instant now, bool canDeliver, AppLanguage, const Calendar &) override
    {
        asked.append({ now, canDeliver });
        if (!canDeliver)
            return std::nullopt;
        return std::exchange(next, std::nullopt);
    }
    std::optional<Moment> next;
    QList<std::pair<Instant, bool>> asked;
};
