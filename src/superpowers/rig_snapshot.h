#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

#include "model/motion/rig_pose.h"

// Draws one rig pose into an offscreen framebuffer (4× multisampled) and reads it back,
// premultiplied, transparent where nothing is drawn. None, with the reason in `failure`,
// where no OpenGL context can be made.
std::optional<QImage> renderRigSnapshot(
    const RigPose &pose, bool fullBody, const QSize &size, QString *failure = nullptr);
