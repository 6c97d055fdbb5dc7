// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/motion/companion_scene_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "model/character/character_reaction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// One step every 0.22 s through this sequence: a 2.42-second loop.
constexpr std::array<int, 11> kLoopFrames = { 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 0 };
constexpr double kLoopStep = 0.22;

// Frame of the "water" scene within its 5-second loop: (upper bound of p, frame).
struct WaterStep {
    double below;
    int frame;
};
constexpr std::array<WaterStep, 8> kWaterSteps = { {
    { 0.8, 0 },
    { 1.0, 1 },
    { 2.0, 2 },
    { 2.1, 3 },
    { 2.25, 4 },
    { 2.4, 5 },
    { 3.5, 6 },
    { 3.8, 7 },
} };
constexpr double kWaterLoop = 5.0;

constexpr double kFocusLead = 0.7;
constexpr double kFocusCycle = 0.8;
constexpr double kFocusBurst = 0.4;
constexpr double kFocusBurstStep = 0.05;

constexpr double kQuietLoop = 5.0;
constexpr double kQuietStart = 4.4;
constexpr double kQuietStep = 0.2;

// Integer part of a value known to lie in [0, limit].
int smallIntegerPart(double value, int limit)
{
    if (!(value >= 0))
        return 0;
    if (value >= limit)
        return limit;
    return static_cast<int>(value);
}

int quietFrame(double elapsed)
{
    const double p = std::fmod(elapsed, kQuietLoop);
    if (!(p >= kQuietStart))
        return 0;
    return std::min(smallIntegerPart((p - kQuietStart) / kQuietStep, 3) + 1, 3);
}

int loopFrame(double elapsed)
{
    // fmod of the whole step count is exact, so no huge value reaches an integer.
    const double steps = std::floor(elapsed / kLoopStep);
    const double index = std::fmod(steps, static_cast<double>(kLoopFrames.size()));
    return kLoopFrames[static_cast<size_t>(smallIntegerPart(index, kLoopFrames.size() - 1))];
}

int waterFrame(double elapsed)
{
    const double p = std::fmod(elapsed, kWaterLoop);
    for (const WaterStep &step : kWaterSteps) {
        if (p < step.below)
            return step.frame;
    }
    return 0;
}

// Where the frame may change: at origin + n × period + each offset, n ≥ 0, the offsets
// ascending within [0, period).
struct Steps {
    double origin;
    double period;
    std::span<const double> offsets;
};

constexpr std::array<double, 4> kQuietOffsets = { 0.0, 4.4, 4.6, 4.8 };
constexpr std::array<double, 9> kFocusOffsets = { 0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4 };
constexpr std::array<double, 9> kWaterOffsets = { 0.0, 0.8, 1.0, 2.0, 2.1, 2.25, 2.4, 3.5, 3.8 };
constexpr std::array<double, 1> kLoopOffsets = { 0.0 };

// The first step after `t`; none where the numbers are too large to step any more.
std::optional<double> stepAfter(const Steps &steps, double t)
{
    if (t < steps.origin)
        return steps.origin + steps.offsets.front();
    const double cycle = std::floor((t - steps.origin) / steps.period);
    const double start = steps.origin + cycle * steps.period;
    for (const double offset : steps.offsets) {
        if (start + offset > t)
            return start + offset;
    }
    const double next = start + steps.period + steps.offsets.front();
    if (next > t)
        return next;
    return std::nullopt;
}

} // namespace

namespace CompanionSceneMotion
{

QString focusQuietSheet()
{
    return u"KelvoUnified-focus-quiet"_s;
}

QString sceneSheet(const QString &reactionID)
{
    return u"KelvoUnified-"_s + reactionID;
}

CompanionScenePose pose(
    const CharacterReaction &reaction, bool waiting, double elapsed, bool animated)
{
    const QString &id = reaction.id;
    CompanionScenePose result { sceneSheet(id), kSceneColumns, kSceneRows, 0, false, false };
    const bool isFocus = id == u"focus";
    // Times the clock cannot produce show the first frame.
    const bool usable = std::isfinite(elapsed);

    if (waiting) {
        if (isFocus) {
            result.sheet = focusQuietSheet();
            result.columns = kQuietColumns;
            result.rows = kQuietRows;
            if (animated && usable && elapsed >= 0)
                result.frame = quietFrame(elapsed);
        }
        return result;
    }
    if (!animated)
        return result;

    const double t = usable && elapsed > 0 ? elapsed : 0.0;
    if (isFocus) {
        if (t < kFocusLead)
            return result;
        const double p = std::fmod(t - kFocusLead, kFocusCycle);
        if (p < kFocusBurst) {
            const int k = smallIntegerPart(p / kFocusBurstStep, 7);
            result.frame = std::min(k + 1, 7);
            result.flash = k == 1;
        }
        return result;
    }
    if (id == u"water") {
        result.frame = waterFrame(t);
        return result;
    }
    result.frame = loopFrame(t);
    return result;
}

std::optional<double> nextChange(
    const CharacterReaction &reaction, bool waiting, double elapsed, bool animated)
{
    // Times the clock cannot produce show frame 0 for good.
    if (!animated || !std::isfinite(elapsed))
        return std::nullopt;
    const QString &id = reaction.id;
    const bool isFocus = id == u"focus";
    if (waiting && !isFocus)
        return std::nullopt;
    Steps steps { 0.0, kLoopStep, kLoopOffsets };
    if (waiting)
        steps = { 0.0, kQuietLoop, kQuietOffsets };
    else if (isFocus)
        steps = { kFocusLead, kFocusCycle, kFocusOffsets };
    else if (id == u"water")
        steps = { 0.0, kWaterLoop, kWaterOffsets };

    const CompanionScenePose shown = pose(reaction, waiting, elapsed, animated);
    // A step computed in floating point can land a hair before the frame it starts: each
    // is looked at just after. A few steps repeat the frame before it (the loop's holds).
    constexpr double kPastStep = 1e-6;
    double t = std::max(elapsed, 0.0);
    for (int i = 0; i < 16; ++i) {
        const std::optional<double> step = stepAfter(steps, t);
        if (!step)
            return std::nullopt;
        const double after = *step + kPastStep;
        if (pose(reaction, waiting, after, animated) != shown)
            return after - elapsed;
        t = after;
    }
    return std::nullopt;
}

} // namespace CompanionSceneMotion
