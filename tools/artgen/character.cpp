// SPDX-License-Identifier: GPL-3.0-or-later
#include "character.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace art
{

namespace
{

// Segment outlines widen by twice this width, so the fill drawn over them leaves kLine visible on
// each side.
constexpr double kLine = 3.2; // outline width
// solveArm limits reach to the sum of the two arm lengths less 6, which is 68 + 64 − 6 = 126.
constexpr double kUpperArm = 68;
constexpr double kForearm = 64;
// The sleeve is 8 wider than the arm (29 against 21), so it overlaps the bare upper arm by 4 on
// each side.
constexpr double kSleeve = 29;
constexpr double kArmWidth = 21;
constexpr double kHandRadius = 13;

// Round joins and caps keep the outlines free of spikes at path corners and line ends.
QPen outlinePen(double width = kLine)
{
    QPen pen(palette::outline, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Every body height is measured from this value. At rest it is −128 (y grows downward), and
// breathe = 1 lifts it to −131, taking the shoulders, neck and head along.
double shoulderY(const Pose &pose)
{
    return -128 - 3 * pose.breathe;
}

// The upper body leans by shearing: points higher up move further sideways, the waist
// stays put, so the bottom edge never tilts.
QPointF shear(const Pose &pose, QPointF pt)
{
    // For example, with lean 10 the shoulder at y = −112 moves 10 × 112 / 250 = 4.48 to the right,
    // and a point at y = −250 moves the full 10.
    return { pt.x() - pose.lean * pt.y() / 250.0, pt.y() };
}

QPointF unit(double degrees)
{
    // Angles are in degrees, and because y points down, increasing angles turn clockwise on
    // screen; angleOf reverses this.
    return { std::cos(qDegreesToRadians(degrees)), std::sin(qDegreesToRadians(degrees)) };
}
double angleOf(QPointF v)
{
    // atan2 gives a result in the range (−180, 180].
    return qRadiansToDegrees(std::atan2(v.y(), v.x()));
}
double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// A limb segment: a thick outline pass, then the fill, so joined segments share one
// clean silhouette when all outlines are drawn before all fills.
void segmentOutline(QPainter &p, QPointF a, QPointF b, double width)
{
    // For example, a 21-wide arm gets a 27.4-wide outline stroke under its fill.
    QPen pen(palette::outline, width + 2 * kLine);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(a, b);
}
void segmentFill(QPainter &p, QPointF a, QPointF b, double width, const QColor &c)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

void filled(QPainter &p, const QPainterPath &path, const QColor &fill, double line = kLine)
{
    // A line width of 0 or less fills the path with no outline.
    p.setPen(line > 0 ? outlinePen(line) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void ellipse(QPainter &p, QPointF c, double rx, double ry, const QColor &fill, double line = kLine)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    filled(p, path, fill, line);
}

// ---- head -----------------------------------------------------------------------

void drawEye(QPainter &p, QPointF c, const Face &f, bool left)
{
    // The gaze shifts the pupil up to 4.5 sideways and 3.5 vertically. For a wink, the left eye
    // stays open and the right one becomes a happy arc.
    const QPointF look(f.look.x() * 4.5, f.look.y() * 3.5);
    Eyes kind = f.eyes;
    if (kind == Eyes::Wink && !left)
        kind = Eyes::Happy;
    else if (kind == Eyes::Wink)
        kind = Eyes::Open;
    // Openness is clamped to the range 0 to 1, and a closed eye is forced to 0 so that it takes
    // the shut-lid branch below.
    double open = std::clamp(f.open, 0.0, 1.0);
    if (kind == Eyes::Closed)
        open = 0;
    // A happy eye is an upward arch and skips the pupil, the highlights and the lid.
    if (kind == Eyes::Happy) {
        QPainterPath arc;
        arc.moveTo(c + QPointF(-8, 3));
        arc.quadTo(c + QPointF(0, -9), c + QPointF(8, 3));
        QPen pen = outlinePen(4.2);
        pen.setColor(palette::eye);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        return;
    }
    // Below 0.18 open, an eye is drawn as a downward-curving shut lid rather than a squashed
    // ellipse.
    if (open < 0.18) {
        QPainterPath arc;
        arc.moveTo(c + QPointF(-8, 0));
        arc.quadTo(c + QPointF(0, 6), c + QPointF(8, 0));
        QPen pen = outlinePen(3.8);
        pen.setColor(palette::eye);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        return;
    }
    const double rx = kind == Eyes::Wide ? 8.5 : 7.2;
    // The vertical radius scales with openness, so a normal eye half open has a radius of 10 × 0.5
    // = 5.
    const double ry = (kind == Eyes::Wide ? 11.5 : 10.0) * open;
    p.setPen(Qt::NoPen);
    p.setBrush(palette::eye);
    p.drawEllipse(c + look, rx, ry);
    // Two highlights keep the eyes lively even when small.
    p.setBrush(palette::white);
    // Highlight heights use min(1, open × 1.4), so they stay round down to about 0.71 open and
    // flatten below that.
    p.drawEllipse(c + look + QPointF(-2.6, -ry * 0.42), 2.8, 2.8 * std::min(1.0, open * 1.4));
    p.drawEllipse(c + look + QPointF(2.8, ry * 0.35), 1.3, 1.3 * std::min(1.0, open * 1.4));
    if (kind == Eyes::Sleepy || open < 0.95) {
        // Upper lid: a skin-coloured cap with a lash line.
        const double top = c.y() - 11;
        // The lid edge sits at c.y − 10 when fully open and drops by 20 × (1 − open), scaled by
        // 0.55 unless the eye is sleepy. For example, open 0.5 puts it at c.y − 4.5, or at c.y for
        // a sleepy eye.
        const double lid = c.y() - 10 + 20 * (1 - open) * (kind == Eyes::Sleepy ? 1.0 : 0.55);
        // The cap is filled over the eye already drawn, so it must follow the pupil and
        // highlights, and the lash line goes last.
        QPainterPath cap;
        cap.moveTo(c.x() - 10, top);
        cap.lineTo(c.x() + 10, top);
        cap.lineTo(c.x() + 10, lid);
        cap.quadTo(c.x(), lid + 3, c.x() - 10, lid);
        cap.closeSubpath();
        p.setBrush(palette::skin);
        p.drawPath(cap);
        QPen pen = outlinePen(3.0);
        pen.setColor(palette::eye);
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - 8.5, lid + 1), QPointF(c.x() + 8.5, lid + 1));
    }
}

void drawBrow(QPainter &p, QPointF c, double raise, double tilt, bool left)
{
    // For the left brow inner is +1, so b is the end nearest the nose. tilt lifts only that end,
    // by 4 per unit, while raise lifts both ends.
    const double inner = left ? 1 : -1; // direction towards the nose
    const QPointF a = c + QPointF(-inner * 8, -raise + tilt * 0.0 + 1);
    const QPointF b = c + QPointF(inner * 8, -raise - tilt * 4);
    QPainterPath path;
    path.moveTo(a);
    // The control point 3 above the midpoint bows the brow upward.
    path.quadTo((a + b) / 2 + QPointF(0, -3), b);
    QPen pen(palette::hair, 4.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawMouth(QPainter &p, QPointF c, const Face &f)
{
    // mouthSize scales the widths and most of the heights, while some vertical offsets stay fixed
    // in pixels.
    const double s = f.mouthSize;
    QPen line = outlinePen(3.4);
    line.setColor(palette::outline);
    switch (f.mouth) {
    case Mouth::Smile: {
        QPainterPath path;
        path.moveTo(c + QPointF(-11 * s, -2));
        path.quadTo(c + QPointF(0, 9 * s), c + QPointF(11 * s, -2));
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    case Mouth::Smirk: {
        QPainterPath path;
        path.moveTo(c + QPointF(-9 * s, 1));
        path.quadTo(c + QPointF(2, 5 * s), c + QPointF(11 * s, -4));
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    case Mouth::Grin:
    case Mouth::Tongue: {
        QPainterPath path;
        // Grin and Tongue share one closed shape, a nearly flat upper lip over a deep lower curve,
        // filled with the mouth colour.
        path.moveTo(c + QPointF(-13 * s, -3));
        path.quadTo(c + QPointF(0, -1), c + QPointF(13 * s, -3));
        path.quadTo(c + QPointF(0, 20 * s), c + QPointF(-13 * s, -3));
        filled(p, path, palette::mouth, 3.0);
        p.save();
        // Clipping to the mouth shape keeps the tongue ellipse and the strip of teeth inside it,
        // and restore() drops the clip again.
        p.setClipPath(path, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::tongue);
        p.drawEllipse(c + QPointF(0, 11 * s), 8 * s, 5.5 * s);
        p.setBrush(palette::white);
        p.drawRect(QRectF(c.x() - 12 * s, c.y() - 4, 24 * s, 4.5));
        p.restore();
        break;
    }
    case Mouth::Open: {
        ellipse(p, c + QPointF(0, 2), 6 * s, 7 * s, palette::mouth, 3.0);
        break;
    }
    case Mouth::Sip: {
        ellipse(p, c + QPointF(0, 1), 4 * s, 3.5 * s, palette::mouth, 3.0);
        break;
    }
    case Mouth::Yawn: {
        // A yawn is a tall outlined ellipse with a tongue drawn on top without an outline.
        ellipse(p, c + QPointF(0, 4), 9 * s, 12 * s, palette::mouth, 3.0);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::tongue);
        p.drawEllipse(c + QPointF(0, 11 * s), 6 * s, 3.5 * s);
        break;
    }
    case Mouth::Chew: {
        QPainterPath path;
        path.moveTo(c + QPointF(-9 * s, 0));
        path.quadTo(c + QPointF(-4, 6 * s), c + QPointF(0, 1));
        path.quadTo(c + QPointF(4, 6 * s), c + QPointF(9 * s, 0));
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    case Mouth::Flat: {
        p.setPen(line);
        p.drawLine(c + QPointF(-8 * s, 1), c + QPointF(8 * s, 1));
        break;
    }
    case Mouth::Worried: {
        QPainterPath path;
        path.moveTo(c + QPointF(-10 * s, 3));
        path.cubicTo(c + QPointF(-5, -3), c + QPointF(2, 6), c + QPointF(10 * s, -1));
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    }
}

QPainterPath faceShape()
{
    // A soft, slightly wide face with a rounded chin.
    QPainterPath path;
    // Four cubics run clockwise through the top (0, −52), right (56, 2), chin (0, 56) and left
    // (−56, 2), giving a face 112 wide and 108 tall. The chin and mouth heights match chinPoint
    // and mouthPoint.
    path.moveTo(0, -52);
    path.cubicTo(36, -52, 56, -30, 56, 2);
    path.cubicTo(56, 34, 32, 56, 0, 56);
    path.cubicTo(-32, 56, -56, 34, -56, 2);
    path.cubicTo(-56, -30, -36, -52, 0, -52);
    return path;
}

QPainterPath hairBack()
{
    QPainterPath path;
    // The back hair reaches down to y = 14 and is drawn before the face, which covers its lower
    // middle.
    path.moveTo(-60, 12);
    path.cubicTo(-66, -40, -40, -72, 0, -72);
    path.cubicTo(42, -72, 68, -42, 61, 12);
    path.lineTo(52, 14);
    path.lineTo(-52, 14);
    path.closeSubpath();
    return path;
}

QPainterPath hairFront()
{
    // Fringe swept to the viewer's right with a small quiff on top.
    QPainterPath path;
    // The fringe is traced from the left temple over the crown to the right temple, then back
    // along the scalloped edge. It is drawn after the face, so it overlaps the forehead.
    path.moveTo(-59, 8);
    path.cubicTo(-62, -30, -50, -60, -16, -68);
    path.cubicTo(2, -74, 18, -74, 30, -68); // a soft crown
    path.cubicTo(48, -60, 62, -42, 60, 6);
    path.cubicTo(56, -10, 52, -20, 44, -26); // right temple
    path.cubicTo(34, -18, 20, -20, 12, -30); // scallop
    path.cubicTo(2, -20, -14, -20, -22, -30); // scallop
    path.cubicTo(-30, -22, -42, -22, -48, -26); // scallop
    path.cubicTo(-54, -16, -56, -4, -59, 8);
    path.closeSubpath();
    return path;
}

void drawHairShine(QPainter &p)
{
    // Both strokes are in the head's own frame, so they tilt with the head.
    QPen pen(palette::hairShine, 3.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath a;
    a.moveTo(-34, -50);
    a.quadTo(-20, -60, -4, -60);
    p.drawPath(a);
    QPainterPath b;
    b.moveTo(28, -58);
    b.quadTo(42, -52, 48, -38);
    p.drawPath(b);
}

void drawHeadphones(QPainter &p, bool front)
{
    // drawHead calls this twice: the band, with front false, before the hair so the hair covers
    // it, and the ear cups, with front true, last over everything.
    if (!front) {
        QPainterPath band;
        band.moveTo(-66, 2);
        band.cubicTo(-70, -70, 70, -70, 66, 2);
        // The band is stroked twice with round caps, first 14 wide in the outline colour and then
        // 8 wide in the band colour, leaving a 3-pixel outline on each side.
        QPen pen(palette::outline, 14);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(band);
        pen.setColor(QColor(0xf2, 0x6b, 0x5b));
        pen.setWidth(8);
        p.setPen(pen);
        p.drawPath(band);
        return;
    }
    for (int side : { -1, 1 }) {
        QPainterPath cup;
        // The cups sit at x = ±64, just outside the ears at ±55, and run from y = −10 to 24.
        cup.addRoundedRect(QRectF(side * 64 - 11, -10, 22, 34), 9, 9);
        filled(p, cup, QColor(0xf2, 0x6b, 0x5b));
        ellipse(p, QPointF(side * 64, 7), 5, 9, QColor(0xff, 0xd1, 0x66), 2.4);
    }
}

void drawHolidaySmudges(QPainter &p)
{
    // These are three unoutlined spots in head-local coordinates, painted over the face and under
    // the fringe.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xec, 0x4f, 0x9b));
    p.drawEllipse(QPointF(-34, 24), 9, 6);
    p.setBrush(QColor(0x4f, 0x9d, 0xf0));
    p.drawEllipse(QPointF(35, 22), 8, 5);
    p.setBrush(QColor(0xff, 0xc1, 0x2e));
    p.drawEllipse(QPointF(20, -30), 7, 5);
}

// ---- hands ------------------------------------------------------------------------

void drawHand(QPainter &p, QPointF at, double direction, Hand shape, bool mirror)
{
    // Hidden draws nothing, and every other shape is drawn in a local frame moved to the hand and
    // turned to its direction.
    if (shape == Hand::Hidden)
        return;
    p.save();
    p.translate(at);
    p.rotate(direction);
    // Mirroring flips the thumb side, and drawArm and drawHandOnly mirror the left hand.
    if (mirror)
        p.scale(1, -1);
    // Local frame: +x points away from the wrist, -y is the thumb side.
    auto finger = [&](QPointF a, QPointF b, double w) { segmentOutline(p, a, b, w); };
    auto fingerFill
        = [&](QPointF a, QPointF b, double w) { segmentFill(p, a, b, w, palette::skin); };
    switch (shape) {
    case Hand::Open: {
        // Each finger starts at x = 4 and at 60% of its tip's height, so the four fingers fan out
        // from the palm.
        const QPointF tips[] = { { 22, -10 }, { 26, -3 }, { 26, 4 }, { 21, 10 } };
        for (const auto &t : tips)
            finger({ 4, t.y() * 0.6 }, t, 7.5);
        finger({ -2, -7 }, { 8, -22 }, 8);
        ellipse(p, { 0, 0 }, kHandRadius, kHandRadius, palette::skin);
        for (const auto &t : tips)
            fingerFill({ 4, t.y() * 0.6 }, t, 7.5);
        fingerFill({ -2, -7 }, { 8, -22 }, 8);
        // A pen-less inner disc, shifted 2 forward, covers the outline left at the finger roots.
        p.setPen(Qt::NoPen);
        p.setBrush(palette::skin);
        p.drawEllipse(QPointF(2, 0), kHandRadius - 2.5, kHandRadius - 3);
        p.setPen(outlinePen(1.8));
        // Short lines between the fingertips separate the fingers.
        for (double y : { -6.5, 0.5, 7.0 })
            p.drawLine(QPointF(15, y), QPointF(22, y * 1.1));
        break;
    }
    case Hand::ThumbsUp: {
        // Knuckles forward, thumb pointing to local -y.
        QPainterPath fist;
        fist.addRoundedRect(QRectF(-12, -10, 24, 22), 9, 9);
        // The thumb's outline goes before the fist and its fill after, so the thumb merges into
        // the fist's edge.
        finger({ 2, -9 }, { 2, -25 }, 9);
        filled(p, fist, palette::skin);
        fingerFill({ 2, -9 }, { 2, -25 }, 9);
        QPen crease = outlinePen(2.0);
        p.setPen(crease);
        p.drawLine(QPointF(12, -1), QPointF(5, -1));
        p.drawLine(QPointF(12, 5), QPointF(5, 5));
        break;
    }
    case Hand::Point: {
        finger({ 4, -4 }, { 26, -4 }, 8);
        ellipse(p, { 0, 1 }, kHandRadius, kHandRadius * 0.9, palette::skin);
        fingerFill({ 4, -4 }, { 26, -4 }, 8);
        break;
    }
    case Hand::Ok: {
        // Thumb and index make a ring, the other fingers stand up: "superb".
        p.scale(1.25, 1.25);
        const QPointF tips[] = { { 14, -20 }, { 8, -22 }, { 2, -21 } };
        for (const auto &t : tips)
            finger({ t.x() * 0.5, -6 }, t, 6.5);
        ellipse(p, { 0, 0 }, kHandRadius, kHandRadius * 0.9, palette::skin);
        for (const auto &t : tips)
            fingerFill({ t.x() * 0.5, -6 }, t, 6.5);
        p.setPen(outlinePen(3.0));
        p.setBrush(palette::skin);
        // The thumb-and-index ring is an outlined disc. The pen-less palm disc drawn after it
        // hides the ring's outline where they meet, and the small shaded disc marks the hole.
        p.drawEllipse(QPointF(14, 2), 7, 7);
        p.setBrush(palette::skin);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(3, 2), 8, 8);
        p.setPen(outlinePen(2.4));
        p.setBrush(palette::skinShade);
        p.drawEllipse(QPointF(14, 2), 2.6, 2.6);
        break;
    }
    case Hand::Heart: {
        // Half of a heart, curled fingers over the top, thumb at the bottom.
        finger({ 0, 0 }, { 10, -12 }, 10);
        finger({ 0, 4 }, { 14, 10 }, 8);
        ellipse(p, { 0, 0 }, kHandRadius * 0.9, kHandRadius * 0.9, palette::skin);
        fingerFill({ 0, 0 }, { 10, -12 }, 10);
        fingerFill({ 0, 4 }, { 14, 10 }, 8);
        break;
    }
    // These shapes share one fist, and all but Fist add a thumb that is outlined before the fist
    // and filled after it.
    case Hand::Fist:
    case Hand::Hold:
    case Hand::Relaxed:
    case Hand::Hidden: {
        if (shape != Hand::Fist)
            finger({ 0, -6 }, { 9, -13 }, 7.5);
        ellipse(p, { 0, 0 }, kHandRadius, kHandRadius * 0.92, palette::skin);
        if (shape != Hand::Fist)
            fingerFill({ 0, -6 }, { 9, -13 }, 7.5);
        QPen crease = outlinePen(2.0);
        p.setPen(crease);
        p.drawLine(QPointF(7, -2), QPointF(12, -2));
        p.drawLine(QPointF(7, 4), QPointF(12, 4));
        break;
    }
    }
    p.restore();
}

// The points are in figure coordinates, and handAngle is the direction drawHand turns its local
// frame to.
struct ArmGeometry {
    QPointF shoulder, elbow, wrist, hand;
    double handAngle;
};

ArmGeometry solveArm(const Pose &pose, const Arm &arm, bool left)
{
    ArmGeometry g;
    g.shoulder = shoulderPoint(pose, left);
    g.hand = arm.hand;
    // For example, a target 200 away is pulled in to 126, and below that the elbow angle is solved
    // for a distance of at least 20.
    QPointF toHand = g.hand - g.shoulder;
    double d = length(toHand);
    const double reach = kUpperArm + kForearm - 6;
    if (d > reach) {
        toHand *= reach / d;
        d = reach;
    }
    d = std::max(d, 20.0);
    const double base = angleOf(toHand);
    // This is the law of cosines for the angle at the shoulder between the shoulder-to-hand line
    // and the upper arm. At full reach of 126 it gives cos ≈ 0.957, about 17°, and the clamp keeps
    // acos defined.
    const double cosA = (kUpperArm * kUpperArm + d * d - kForearm * kForearm) / (2 * kUpperArm * d);
    const double a = qRadiansToDegrees(std::acos(std::clamp(cosA, -1.0, 1.0)));
    // The two candidate elbows are mirror images across the shoulder-to-hand line.
    const QPointF e1 = g.shoulder + unit(base + a) * kUpperArm;
    const QPointF e2 = g.shoulder + unit(base - a) * kUpperArm;
    // +1 points away from the body for the right arm and −1 for the left.
    const double outward = left ? -1 : 1;
    if (arm.bend == 0) {
        // Elbows hang down and a little outwards, as relaxed arms do.
        auto score = [&](QPointF e) {
            // Lower elbows score higher because y grows downward, and outward spread adds weight
            // at 0.35.
            return 0.35 * (e.x() - g.shoulder.x()) * outward + (e.y() - g.shoulder.y());
        };
        g.elbow = score(e1) > score(e2) ? e1 : e2;
    } else
        g.elbow = (((e1.x() - e2.x()) * outward > 0) == (arm.bend > 0)) ? e1 : e2;
    // The forearm ends at the clamped target, so a hand out of reach is drawn at the nearest
    // reachable point instead of at arm.hand.
    const QPointF fore = g.shoulder + toHand - g.elbow;
    // The wrist stops 8 short of the hand along the forearm, and the max with 1 avoids a division
    // by zero.
    g.wrist = g.elbow + fore * ((length(fore) - 8) / std::max(length(fore), 1.0));
    g.hand = g.elbow + fore;
    // A thumbs-up reads only when the thumb points up, whatever the forearm does.
    g.handAngle = arm.shape == Hand::ThumbsUp ? arm.angle : angleOf(fore) + arm.angle;
    return g;
}

void drawArm(QPainter &p, const Pose &pose, const Arm &arm, bool left, bool drawHandToo = true)
{
    const ArmGeometry g = solveArm(pose, arm, left);
    // The sleeve covers the first 60% of the upper arm.
    const QPointF sleeveEnd = g.shoulder + (g.elbow - g.shoulder) * 0.6;
    // All outlines come before all fills, so the joints between forearm, upper arm and sleeve show
    // no inner outline.
    segmentOutline(p, g.elbow, g.wrist, kArmWidth);
    segmentOutline(p, g.shoulder, g.elbow, kArmWidth);
    segmentOutline(p, g.shoulder, sleeveEnd, kSleeve);
    segmentFill(p, g.elbow, g.wrist, kArmWidth, palette::skin);
    segmentFill(p, g.shoulder, g.elbow, kArmWidth, palette::skin);
    segmentFill(p, g.shoulder, sleeveEnd, kSleeve, palette::shirt);
    // Sleeve hem.
    const QPointF dir = (g.elbow - g.shoulder) / std::max(length(g.elbow - g.shoulder), 1.0);
    const QPointF n(-dir.y(), dir.x());
    p.setPen(outlinePen(2.4));
    p.drawLine(
        sleeveEnd - n * (kSleeve / 2 - 1) - dir * 3, sleeveEnd + n * (kSleeve / 2 - 1) - dir * 3);
    // For arms in front, drawFigure skips the hand here and draws it later with drawHandOnly,
    // above the middle props.
    if (drawHandToo)
        drawHand(p, g.hand, g.handAngle, arm.shape, left);
}

void drawHandOnly(QPainter &p, const Pose &pose, const Arm &arm, bool left)
{
    // This recomputes the same geometry as drawArm, so the hand lands on its wrist.
    const ArmGeometry g = solveArm(pose, arm, left);
    drawHand(p, g.hand, g.handAngle, arm.shape, left);
}

void drawTorso(QPainter &p, const Pose &pose)
{
    // The outline runs from the left waist up over the shoulders and back down. Each point is
    // sheared, and its bottom at y = 4 lies under drawFigure's clip at y = 0.
    const double top = shoulderY(pose);
    QPainterPath body;
    body.moveTo(shear(pose, { -58, 4 }));
    body.cubicTo(
        shear(pose, { -62, -50 }), shear(pose, { -72, top + 40 }), shear(pose, { -70, top + 18 }));
    body.cubicTo(shear(pose, { -68, top + 2 }), shear(pose, { -52, top - 2 }),
        shear(pose, { -30, top - 3 }));
    body.lineTo(shear(pose, { 30, top - 3 }));
    body.cubicTo(
        shear(pose, { 52, top - 2 }), shear(pose, { 68, top + 2 }), shear(pose, { 70, top + 18 }));
    body.cubicTo(shear(pose, { 72, top + 40 }), shear(pose, { 62, -50 }), shear(pose, { 58, 4 }));
    body.closeSubpath();
    filled(p, body, palette::shirt);

    // Soft fold shading and a pocket.
    p.save();
    // The shading polygon reaches past the body to x = 80 and is clipped back to the shirt shape.
    p.setClipPath(body, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::shirtShade);
    QPainterPath shade;
    shade.moveTo(shear(pose, { 46, 4 }));
    shade.cubicTo(
        shear(pose, { 56, -40 }), shear(pose, { 60, top + 50 }), shear(pose, { 64, top + 30 }));
    shade.lineTo(shear(pose, { 80, top + 30 }));
    shade.lineTo(shear(pose, { 80, 4 }));
    shade.closeSubpath();
    p.drawPath(shade);
    p.restore();
    QPainterPath pocket;
    // The pocket and the two placket buttons, at top + 36 and top + 54, are sheared too, so they
    // lean with the shirt.
    const QPointF pc = shear(pose, { -36, top + 50 });
    pocket.addRoundedRect(QRectF(pc.x() - 12, pc.y() - 10, 24, 22), 4, 4);
    p.setPen(outlinePen(2.4));
    p.setBrush(palette::shirtShade);
    p.drawPath(pocket);
    // Placket buttons.
    p.setBrush(palette::collar);
    for (int i = 0; i < 2; ++i)
        p.drawEllipse(shear(pose, { 0, top + 36 + i * 18.0 }), 3.2, 3.2);
}

void drawNeckAndCollar(QPainter &p, const Pose &pose)
{
    const double top = shoulderY(pose);
    // The neck is a trapezoid from just below the collar line up to 30 below the head centre, and
    // drawFigure paints the head afterwards, so the face covers its top.
    const QPointF hc = headCentre(pose);
    QPainterPath neck;
    const QPointF base = shear(pose, { 0, top });
    neck.moveTo(base + QPointF(-17, 6));
    neck.lineTo(hc + QPointF(-15, 30));
    neck.lineTo(hc + QPointF(15, 30));
    neck.lineTo(base + QPointF(17, 6));
    neck.closeSubpath();
    filled(p, neck, palette::skin);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::skinShade);
    // A shade ellipse sits 50 below the head centre, under the chin.
    p.drawEllipse(hc + QPointF(0, 50), 16, 8);
    // Collar: two rounded flaps.
    for (int side : { -1, 1 }) {
        QPainterPath flap;
        flap.moveTo(base + QPointF(side * 2, 18));
        flap.lineTo(base + QPointF(side * 20, -4));
        flap.quadTo(base + QPointF(side * 34, 0), base + QPointF(side * 36, 6));
        flap.quadTo(base + QPointF(side * 22, 18), base + QPointF(side * 2, 18));
        // Each flap is filled after the neck, so it overlaps the neck's base.
        filled(p, flap, palette::collar, 2.6);
    }
}

} // namespace

Pose restPose()
{
    Pose pose;
    // Arms hang relaxed; the hands are below the waist line and so out of the picture.
    pose.left = Arm { { -68, 40 }, Hand::Relaxed, 0 };
    pose.right = Arm { { 68, 40 }, Hand::Relaxed, 0 };
    return pose;
}

QPointF shoulderPoint(const Pose &pose, bool left)
{
    // For example, at rest with no lean or breath the shoulders are at (±60, −112).
    return shear(pose, { left ? -60.0 : 60.0, shoulderY(pose) + 16 });
}

QPointF headCentre(const Pose &pose)
{
    // At rest, with no head offset, the head centre is at (0, −204). pose.head is added after
    // shearing, so it moves the head without adding lean.
    return shear(pose, { 0, shoulderY(pose) - 76 }) + pose.head;
}

QPointF mouthPoint(const Pose &pose)
{
    // Rotating (0, 32) by headTilt matches where drawHead, rotated the same way about the head
    // centre, puts the mouth.
    QTransform t;
    t.rotate(pose.headTilt);
    return headCentre(pose) + t.map(QPointF(0, 32));
}

QPointF chinPoint(const Pose &pose)
{
    // (0, 56) is the bottom of faceShape, rotated with the head.
    QTransform t;
    t.rotate(pose.headTilt);
    return headCentre(pose) + t.map(QPointF(0, 56));
}

QPainterPath faceOutline()
{
    // The three outline functions return head-local paths, before any headTilt rotation.
    return faceShape();
}

QPainterPath hairBackOutline()
{
    return hairBack();
}

QPainterPath hairFrontOutline()
{
    return hairFront();
}

void drawHead(QPainter &p, const Pose &pose, bool withNeck)
{
    // This expects the painter to be already at the head centre. Layers go back to front: optional
    // neck, headphone band, back hair, ears, face, smudges, blush, fringe, shine, brows, eyes,
    // nose, mouth and ear cups.
    const Face &f = pose.face;
    p.save();
    // The neck is drawn before the tilt, so it stays upright; drawFigure passes false because it
    // draws its own neck.
    if (withNeck) {
        QPainterPath neck;
        neck.addRect(QRectF(-15, 20, 30, 60));
        filled(p, neck, palette::skin);
    }
    p.rotate(pose.headTilt);
    if (pose.headphones)
        drawHeadphones(p, false);
    filled(p, hairBack(), palette::hair);
    // Ears.
    for (int side : { -1, 1 }) {
        ellipse(p, QPointF(side * 55, 8), 10, 13, palette::skin);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::skinShade);
        p.drawEllipse(QPointF(side * 56, 8), 4.5, 7);
    }
    filled(p, faceShape(), palette::skin);
    if (pose.holiColours)
        drawHolidaySmudges(p);
    // Cheeks.
    if (f.blush > 0) {
        QColor b = palette::blush;
        // Blush opacity reaches 0.55 at full blush, and values above 1 are clamped.
        b.setAlphaF(std::clamp(f.blush, 0.0, 1.0) * 0.55);
        p.setPen(Qt::NoPen);
        p.setBrush(b);
        p.drawEllipse(QPointF(-34, 24), 9, 5.5);
        p.drawEllipse(QPointF(34, 24), 9, 5.5);
    }
    filled(p, hairFront(), palette::hair);
    drawHairShine(p);
    drawBrow(p, QPointF(-22, -12), f.browRaise + f.browLeft, f.browTilt, true);
    drawBrow(p, QPointF(22, -12), f.browRaise + f.browRight, f.browTilt, false);
    drawEye(p, QPointF(-22, 6), f, true);
    drawEye(p, QPointF(22, 6), f, false);
    // Nose.
    QPainterPath nose;
    nose.moveTo(-3, 16);
    nose.quadTo(0, 20, 4, 16);
    p.setPen(outlinePen(2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(nose);
    drawMouth(p, QPointF(0, 32), f);
    if (pose.headphones)
        drawHeadphones(p, true);
    p.restore();
}

void drawFigure(QPainter &p, const Pose &pose)
{
    p.save();
    // The clip spans x from −400 to 400 and y from −600 to 0.
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below the waist is cut, giving every pose one straight baseline.
    p.setClipRect(QRectF(-400, -600, 800, 600));

    // Props marked front are drawn last, over the hands. The rest go between the front arms and
    // their hands, so a held prop sits between arm and fingers.
    std::vector<const Prop *> back, mid, front;
    for (const Prop &prop : pose.props)
        (prop.front ? front : mid).push_back(&prop);
    (void)back;

    // Arms behind the body are drawn whole, hands included, before the torso covers them.
    if (pose.left.behind)
        drawArm(p, pose, pose.left, true);
    if (pose.right.behind)
        drawArm(p, pose, pose.right, false);
    drawTorso(p, pose);
    drawNeckAndCollar(p, pose);
    // drawHead expects the painter at the head centre, and save/restore confines that translation.
    p.save();
    p.translate(headCentre(pose));
    drawHead(p, pose, false);
    p.restore();
    for (bool left : { true, false }) {
        const Arm &arm = left ? pose.left : pose.right;
        if (arm.behind)
            continue;
        drawArm(p, pose, arm, left, false);
    }
    for (const Prop *prop : mid)
        drawProp(p, *prop);
    for (bool left : { true, false }) {
        const Arm &arm = left ? pose.left : pose.right;
        if (!arm.behind)
            drawHandOnly(p, pose, arm, left);
    }
    for (const Prop *prop : front)
        drawProp(p, *prop);
    p.restore();
}

} // namespace art
