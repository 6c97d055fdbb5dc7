#include "companion/character_clock.h"

#include "platform/clock.h"

CharacterClock::CharacterClock(const Clock &clock)
    : m_clock(&clock)
    , m_started(clock.now())
{
}

double CharacterClock::elapsed() const
{
    return m_clock->now() - m_started;
}
