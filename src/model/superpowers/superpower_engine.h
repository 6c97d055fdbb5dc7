// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/superpowers/power_reading.h"
#include "model/superpowers/superpower_definition.h"
#include "model/superpowers/superpower_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// Decides when a superpower fires: counts continuous work from idle samples and checks
// the definitions in catalogue order against the battery, the clock and the work count.
// Held in memory only; what must survive a relaunch lives in `SuperpowerState`.
struct SuperpowerEngine {
    // Idle time from which the user counts as away, and the longest gap between two
    // samples that still counts as continuous work.
    static constexpr double kAwaySeconds = 300;
    static constexpr double kMaximumGap = 15;
    // The warning is armed again once the battery is plugged in or at least this full.
    static constexpr qint64 kRearmPercent = 16;
    static constexpr qint64 kLowPercent = 10;

    double workSeconds = 0;
    std::optional<Instant> previous;

    // One idle sample. Time counts only between samples less than 15 s apart while the
    // user gave input within the last five minutes; anything else restarts the count.
    void advance(Instant now, double idle, bool enabled);

    // The id of the first superpower that fires now, or none. Changes the battery
    // warning and the meal days of `state` in place.
    std::optional<QString> next(Instant now, const std::optional<PowerReading> &battery,
        SuperpowerState &state, const QList<SuperpowerDefinition> &definitions, bool allowed,
        const Calendar &calendar);

    // Forgets the counted work time and the last step.
    void resetWork();

    // "2025-3-7": the day key of the meal memory, without leading zeros.
    static QString dayKey(const Calendar::Components &day);
};
