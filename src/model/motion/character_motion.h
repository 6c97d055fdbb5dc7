// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/character/emotion.h"

// Idle face motion of the raster portrait at one moment.
struct CharacterPose {
    double blink = 0; // eyes closed amount, 0...1
    double glance = 0; // side glance amount, 0...1
    double breathe = 0; // breathing phase, -1...1
    double nod = 0; // head nod amount

    bool operator==(const CharacterPose &) const = default;
};

namespace CharacterMotion
{

// An attack–hold–release envelope starting at `start`: 0 before it, rising to 1 over
// `attack`, 1 for `hold`, falling to 0 over `release`, 0 afterwards.
double pulse(double t, double start, double attack, double hold, double release);

// The face `t` seconds into its animation; it repeats every 14 seconds, breathing aside.
// With `reduced` (Reduce Motion) all four values are 0. A time that is not finite counts
// as 0.
CharacterPose pose(double t, Emotion emotion, bool reduced);

} // namespace CharacterMotion

namespace EmotionAccess
{

// Whether the portrait animates: enabled and Reduce Motion off.
bool animates(bool enabled, bool reduceMotion);

} // namespace EmotionAccess
