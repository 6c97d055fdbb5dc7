// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The angles, in degrees, by which the parts carried by each joint of the rig are turned
// about that joint. Image y runs downward, so a positive angle turns clockwise on screen.
struct RigPose {
    double leftShoulder = 0;
    double leftElbow = 0;
    double leftWrist = 0;
    double rightShoulder = 0;
    double rightElbow = 0;
    double rightWrist = 0;
    double head = 0;

    // This pose moved toward `other` by `factor`, angle by angle; factors outside 0...1
    // extrapolate.
    RigPose blend(const RigPose &other, double factor) const;

    bool operator==(const RigPose &) const = default;
};

struct RigKeyframe {
    double time = 0; // seconds from the start of the loop
    RigPose pose;

    bool operator==(const RigKeyframe &) const = default;
};
