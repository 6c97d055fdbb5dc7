// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/core/kelvo_skeleton.h"

#include <cmath>
#include <numbers>

namespace
{

// One joint's rotation with its sine and cosine, computed once per deformation.
struct Turn {
    // The centre is held by reference, so it must outlive the Turn; each use here builds the Turn
    // and applies it before the call ends.
    const RigPoint &centre;
    double cosine;
    double sine;

    // Degrees become radians once here, so every apply reuses them; for example, 90 degrees gives
    // a cosine of about 0 and a sine of 1.
    Turn(const RigPoint &c, double degrees)
        : centre(c)
        , cosine(std::cos(degrees * std::numbers::pi / 180))
        , sine(std::sin(degrees * std::numbers::pi / 180))
    {
    }

    RigPoint apply(const RigPoint &p) const
    {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        // This is the standard 2D rotation about the centre; with centre (0, 0) and p (10, 0), 90
        // degrees gives about (0, 10), which lies below p on screen.
        return RigPoint { centre.x + dx * cosine - dy * sine, centre.y + dx * sine + dy * cosine };
    }
};

// The arm target: the shoulder carries the whole arm, the elbow the forearm and hand,
// the wrist the hand; the bands blend between the three rigid solutions.
RigPoint armTarget(const RigPoint &p, const Turn &shoulder, const Turn &elbow, const Turn &wrist,
    double elbowBand, double wristBand)
{
    // The joints turn about their rest positions, so each chain applies the innermost joint first,
    // while its centre has not moved yet, then the outer ones.
    const RigPoint s = shoulder.apply(p);
    const RigPoint e = shoulder.apply(elbow.apply(p));
    const RigPoint w = shoulder.apply(elbow.apply(wrist.apply(p)));
    // elbowBand 0 and wristBand 0 give the shoulder-only point s, elbowBand 1 and wristBand 0 give
    // e exactly, and wristBand 1 gives w whatever elbowBand is.
    return s.blend(e, elbowBand).blend(w, wristBand);
}

} // namespace

RigPoint RigPoint::rotated(const RigPoint &centre, double degrees) const
{
    return Turn(centre, degrees).apply(*this);
}

namespace KelvoSkeleton
{

double smooth(double edge0, double edge1, double value)
{
    // Equal edges divide by zero: 0/0 is NaN and becomes 0, and an infinity is clamped to 0 or 1.
    double u = (value - edge0) / (edge1 - edge0);
    if (std::isnan(u) || u < 0)
        u = 0;
    else if (u > 1)
        u = 1;
    // This is 3u² − 2u³; for example, smooth(0, 10, 5) has u 0.5 and gives 0.5.
    return u * u * (3 - 2 * u);
}

RigPoint deform(const RigPoint &p, const RigPose &pose)
{
    // The shift grows from 0 at y 500 to 50 at y 740, so at y 740 the left band spans x 280–305
    // and the right band spans x 715–740.
    const double shift = 50 * smooth(500, 740, p.y);
    const double leftSide = 1 - smooth(330 - shift, 355 - shift, p.x);
    const double rightSide = smooth(665 + shift, 690 + shift, p.x);
    // armBand rises over y 290–380 and falls over y 955–1005, so no arm turn reaches the top of
    // the image or the feet.
    const double armBand = smooth(290, 380, p.y) * (1 - smooth(955, 1005, p.y));
    const double elbowBand = smooth(535, 620, p.y);
    const double wristBand = smooth(760, 825, p.y);
    const double headBand = 1 - smooth(240, 300, p.y);

    const RigPoint leftTarget = armTarget(p, Turn(leftShoulder, pose.leftShoulder),
        Turn(leftElbow, pose.leftElbow), Turn(leftWrist, pose.leftWrist), elbowBand, wristBand);
    // leftSide is only above 0 for x below 355 − shift, and rightSide is only above 0 for x above
    // 665 + shift, so at most one side moves any point.
    const RigPoint p1 = p.blend(leftTarget, armBand * leftSide);
    const RigPoint rightTarget = armTarget(p, Turn(rightShoulder, pose.rightShoulder),
        Turn(rightElbow, pose.rightElbow), Turn(rightWrist, pose.rightWrist), elbowBand, wristBand);
    const RigPoint p2 = p1.blend(rightTarget, armBand * rightSide);
    // The head turn starts from the rest point p, not p2; headBand is 0 below y 300, so it
    // overlaps the arm band only for y between 290 and 300.
    const RigPoint h = Turn(neck, pose.head).apply(p);
    return p2.blend(h, headBand);
}

} // namespace KelvoSkeleton
