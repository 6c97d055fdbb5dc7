// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "model/motion/rig_pose.h"
#include "model/result.h"

// Draws one rig pose into an offscreen framebuffer (4× multisampled) and reads it back,
// premultiplied, transparent where nothing is drawn. Fails where no OpenGL context can be
// made.
Result<QImage> renderRigSnapshot(const RigPose &pose, bool fullBody, const QSize &size);
