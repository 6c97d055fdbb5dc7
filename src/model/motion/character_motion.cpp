// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/motion/character_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// The blink, the glance and the nod repeat with this period; breathing runs from the unwrapped
// time, so it drifts against this loop.
constexpr double kFaceCycle = 14.0;

} // namespace

namespace CharacterMotion
{

double pulse(double t, double start, double attack, double hold, double release)
{
    const double u = t - start;
    if (u < 0)
        return 0;
    // For example pulse(2.65, 2.6, 0.065, ...) gives u = 0.05, which is 0.05 / 0.065, about 0.77,
    // on the rising edge.
    if (u < attack)
        return u / attack;
    if (u < attack + hold)
        return 1;
    if (u < attack + hold + release)
        return 1 - (u - attack - hold) / release;
    return 0;
}

CharacterPose pose(double t, Emotion emotion, bool reduced)
{
    if (reduced)
        return {};
    if (!std::isfinite(t))
        t = 0;
    // A negative time is clamped to 0 first, so the cycle position always lies in [0, 14).
    const double c = std::fmod(std::max(t, 0.0), kFaceCycle);
    const bool sleepy = emotion == Emotion::sleepy;

    CharacterPose result;
    // There are two blinks in each cycle, at 2.6 s and 6.9 s; a sleepy face holds the first one
    // closed for about three times as long.
    result.blink = std::max(
        pulse(c, 2.6, 0.065, sleepy ? 0.22 : 0.075, 0.1), pulse(c, 6.9, 0.065, 0.06, 0.1));
    result.glance = pulse(c, 10.2, 0.16, 0.65, 0.2);
    const double period = sleepy ? 5.5 : 4.5;
    result.breathe = std::sin(2 * t * std::numbers::pi / period);

    // The nod envelope runs from 0.5 s to 1.35 s of each cycle; each emotion shapes it below,
    // oscillating for annoyed, scolding and amused faces.
    const double m = pulse(c, 0.5, 0.35, 0.05, 0.45);
    switch (emotion) {
    case Emotion::annoyed:
    case Emotion::scolding:
        result.nod = std::sin(9 * c) * m;
        break;
    case Emotion::amused:
        result.nod = std::sin(12 * c) * m * 1.3;
        break;
    case Emotion::approving:
        result.nod = 2 * m;
        break;
    default:
        result.nod = 0.5 * m;
        break;
    }
    return result;
}

} // namespace CharacterMotion

namespace EmotionAccess
{

bool animates(bool enabled, bool reduceMotion)
{
    return enabled && !reduceMotion;
}

} // namespace EmotionAccess
