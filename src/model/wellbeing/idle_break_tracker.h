// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "model/time/instant.h"
#include "model/wellbeing/idle_break.h"

// Finds breaks away from the keyboard from one sample a second of the seconds since the
// user's last input. A plain value: the owner replaces it with a fresh tracker to reset it.
class IdleBreakTracker
{
public:
    // Idleness of at least this long opens a break, and a break must last this long.
    static constexpr double kThresholdSeconds = 300;

    // Feeds one sample. Returns the break that the user's return has just finished, if it
    // lasted long enough. Idle seconds that are negative, infinite or not a number (and a
    // `now` that is not finite) are ignored.
    std::optional<IdleBreak> sample(Instant now, double idleSeconds);

    // Whether a sample at `now` could tell anything. Below the threshold, with no break in
    // progress, the idleness last read cannot reach the threshold before the seconds it
    // lacked have passed (input only starts it again), so reading it sooner is wasted.
    bool wantsSample(Instant now) const;

    // The break in progress as a record ending at `now` (a new id on every call).
    std::optional<IdleBreak> ongoing(Instant now) const;

    std::optional<Instant> observedSince() const { return m_observedSince; }
    std::optional<Instant> idleStarted() const { return m_idleStarted; }
    std::optional<Instant> lastSample() const { return m_lastSample; }

private:
    std::optional<Instant> m_observedSince; // no break can start before it
    std::optional<Instant> m_idleStarted; // start of the break in progress
    std::optional<Instant> m_lastSample; // to notice the clock going back
    std::optional<Instant> m_belowUntil; // no break can begin before it
};
