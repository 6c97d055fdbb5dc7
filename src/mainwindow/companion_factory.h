#pragma once

#include <QSize>

#include <optional>

#include "model/emotion.h"
#include "model/kelvo_message.h"

class QWidget;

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

QWidget *make(const Scene &scene, QWidget *parent = nullptr);

} // namespace CompanionFactory
