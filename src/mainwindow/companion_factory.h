#pragma once

#include <optional>

#include "model/emotion.h"
#include "model/kelvo_message.h"

class Clock;
class QWidget;
class ReduceMotion;

// The animated waist-up companion for the Focus page and onboarding, filling the frame
// its caller gives it.
namespace CompanionFactory {

struct Scene
{
    std::optional<KelvoMessage> kind;
    Emotion emotion = Emotion::caring;
    bool waitingForFocus = false;
    bool enabled = true;
    bool catalogPreview = false;
};

// The clock and Reduce Motion setting the companions animate by; both must outlive
// every companion made. Until set: the system clock and motion allowed.
void setServices(const Clock *clock, const ReduceMotion *reduceMotion);

QWidget *make(const Scene &scene, QWidget *parent = nullptr);

} // namespace CompanionFactory
