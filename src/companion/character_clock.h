// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/time/instant.h"

class Clock;

// The moment an animated character view started: every view owns one and makes a new
// one for each new identity (each visit), so the scene starts again at elapsed 0.
class CharacterClock
{
public:
    explicit CharacterClock(const Clock &clock);
    // A clock that started at `started`: views shown together share one start, so their
    // scenes step at the same moments.
    CharacterClock(const Clock &clock, Instant started);

    // Seconds since the start at the clock's current time.
    double elapsed() const;

private:
    const Clock *m_clock;
    Instant m_started;
};
