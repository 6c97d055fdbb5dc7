// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/time/instant.h"

// One calendar day's figures for the Insights page: computed on demand from the
// document, never stored. `move` and `rest` are minutes of the day.
struct InsightDay {
    // The daily goals, the same as the Today page's.
    static constexpr std::int64_t kWaterGoal = 6;
    static constexpr std::int64_t kMoveGoalMinutes = 60;
    static constexpr std::int64_t kRestGoalMinutes = 480;

    Instant date; // the start of the day (its identity)
    std::int64_t tasks = 0;
    std::int64_t completed = 0;
    std::int64_t water = 0;
    std::int64_t move = 0; // minutes covered by idle breaks
    std::int64_t rest = 0; // minutes covered by sleep intervals
    std::int64_t idleMinutes = 0; // of the idle breaks that ended this day
    std::int64_t focus = 0;
    bool journal = false;
    std::int64_t delivered = 0;
    std::int64_t acknowledged = 0;

    // Index 0 tasks, 1 water, 2 move, 3 rest.
    std::array<bool, 4> goals() const
    {
        return { tasks >= 1 && completed == tasks, water >= kWaterGoal, move >= kMoveGoalMinutes,
            rest >= kRestGoalMinutes };
    }
    int goalsMet() const
    {
        int met = 0;
        for (bool goal : goals())
            met += goal ? 1 : 0;
        return met;
    }

    bool operator==(const InsightDay &) const = default;
};
