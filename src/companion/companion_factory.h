// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "model/character/emotion.h"
#include "model/character/kelvo_message.h"

class Clock;
class FrameTickers;
class QWidget;
class ReduceMotion;

// The animated waist-up companion for the Focus page and onboarding, filling the frame
// its caller gives it.
namespace CompanionFactory
{

struct Scene {
    std::optional<KelvoMessage> kind;
    Emotion emotion = Emotion::caring;
    bool waitingForFocus = false;
    bool enabled = true;
    bool catalogPreview = false;
};

// It animates by `clock`, woken by a ticker of `frames`, and follows `reduceMotion`; all
// must outlive it.
QWidget *make(const Scene &scene, const Clock &clock, const ReduceMotion &reduceMotion,
    const FrameTickers &frames, QWidget *parent = nullptr);

} // namespace CompanionFactory
