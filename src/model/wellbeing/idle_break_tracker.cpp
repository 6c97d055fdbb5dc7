// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wellbeing/idle_break_tracker.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

std::optional<IdleBreak> IdleBreakTracker::sample(Instant now, double idleSeconds)
{
    // Zero (and minus zero) is a valid sample; anything else below it is not.
    if (!std::isfinite(idleSeconds) || idleSeconds < 0 || !std::isfinite(now.seconds))
        return std::nullopt;

    if (m_lastSample && now.seconds < m_lastSample->seconds) {
        // The clock went back: the break in progress cannot be measured any more.
        m_observedSince.reset();
        m_idleStarted.reset();
    }
    if (!m_observedSince)
        m_observedSince = now;
    m_lastSample = now;
    m_belowUntil.reset();

    if (idleSeconds >= kThresholdSeconds) {
        const double start = std::max(now.seconds - idleSeconds, m_observedSince->seconds);
        if (now.seconds - start >= kThresholdSeconds && !m_idleStarted)
            m_idleStarted = Instant { start };
        return std::nullopt;
    }

    m_belowUntil = now + (kThresholdSeconds - idleSeconds);
    if (!m_idleStarted)
        return std::nullopt;
    const Instant started = *m_idleStarted;
    m_idleStarted.reset();
    // The break ended at the user's last input, not when this sample arrived.
    const double ended = now.seconds - idleSeconds;
    if (ended - started.seconds < kThresholdSeconds)
        return std::nullopt;
    return IdleBreak { QUuid::createUuid(), started, Instant { ended }, false };
}

bool IdleBreakTracker::wantsSample(Instant now) const
{
    // The clock set back is seen at once, as sampling every second would.
    return !m_belowUntil || !m_lastSample || now < *m_lastSample || !(now < *m_belowUntil);
}

std::optional<IdleBreak> IdleBreakTracker::ongoing(Instant now) const
{
    if (!m_idleStarted)
        return std::nullopt;
    return IdleBreak { QUuid::createUuid(), *m_idleStarted, now, false };
}
