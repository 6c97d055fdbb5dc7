// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/character_clock.h"

#include "platform/clock.h"

// Takes the start from the clock at construction, so elapsed() reads about 0 at once and the scene
// begins afresh.
CharacterClock::CharacterClock(const Clock &clock)
    : m_clock(&clock)
    , m_started(clock.now())
{
}

CharacterClock::CharacterClock(const Clock &clock, Instant started)
    : m_clock(&clock)
    , m_started(started)
{
}

double CharacterClock::elapsed() const
{
    return m_clock->now() - m_started;
}
