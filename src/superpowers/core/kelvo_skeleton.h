// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/motion/rig_pose.h"

// A point of the rig image in pixels: origin top-left, x right, y down.
struct RigPoint {
    double x = 0;
    double y = 0;

    // (x + (other.x − x)·t, y + (other.y − y)·t); t is not clamped.
    RigPoint blend(const RigPoint &other, double t) const
    {
        return RigPoint { x + (other.x - x) * t, y + (other.y - y) * t };
    }
    // Turned about `centre`; y runs down, so positive degrees turn clockwise on screen.
    RigPoint rotated(const RigPoint &centre, double degrees) const;

    bool operator==(const RigPoint &) const = default;
};

// The skeleton of the 1024 × 1536 rig image: fixed joints and a smooth deformation that
// lets each point follow its joints' rotations through soft bands of influence.
namespace KelvoSkeleton
{

inline constexpr RigPoint leftShoulder { 326, 345 };
inline constexpr RigPoint leftElbow { 257, 578 };
inline constexpr RigPoint leftWrist { 199, 791 };
inline constexpr RigPoint rightShoulder { 691, 345 };
inline constexpr RigPoint rightElbow { 758, 578 };
inline constexpr RigPoint rightWrist { 825, 791 };
inline constexpr RigPoint neck { 512, 280 };

// Smoothstep: 0 at edge0, 1 at edge1, eased between; a value that is not a number is 0.
double smooth(double edge0, double edge1, double value);

// Where the undeformed point `p` is drawn in `pose`. Pure; no allocation.
RigPoint deform(const RigPoint &p, const RigPose &pose);

} // namespace KelvoSkeleton
