// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/motion/rig_pose.h"

namespace
{

// Linear interpolation: factor 0 gives `from` and 1 gives `to`. For example, from 10 to 30 with
// factor 0.25 gives 15.
double toward(double from, double to, double factor)
{
    return from + (to - from) * factor;
}

} // namespace

RigPose RigPose::blend(const RigPose &other, double factor) const
{
    // Each joint is blended on its own. A member not named in this initializer would get its
    // default of 0 rather than a blended angle.
    return RigPose {
        .leftShoulder = toward(leftShoulder, other.leftShoulder, factor),
        .leftElbow = toward(leftElbow, other.leftElbow, factor),
        .leftWrist = toward(leftWrist, other.leftWrist, factor),
        .rightShoulder = toward(rightShoulder, other.rightShoulder, factor),
        .rightElbow = toward(rightElbow, other.rightElbow, factor),
        .rightWrist = toward(rightWrist, other.rightWrist, factor),
        .head = toward(head, other.head, factor),
    };
}
