// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes.h"

#include <QtMath>

#include <array>
#include <cmath>

namespace art
{

namespace
{

using Keys = std::array<double, 8>;

// The scene player shows frames 0,0,1..7,7,0 in a loop, so frame 0 is the resting
// moment and frame 7 leads back to it.
constexpr Keys kBreath { 0, 0.45, 0.85, 1, 0.8, 0.4, 0, -0.2 };

// Looks up key i of an eight-key track, clamping the index first, so a frame below 0 reads k[0]
// and one above 7 reads k[7]. For example, at(kBreath, 9) gives -0.2 rather than reading past the
// array.
double at(const Keys &k, int i)
{
    return k[std::size_t(std::clamp(i, 0, 7))];
}

// Where a relaxed hand hangs, out of the picture below the waist.
QPointF hanging(bool left)
{
    // Left and right hands hang mirrored at x ±68. They share a positive y of 40, while every
    // raised target in these scenes uses a negative y, so 40 places the hand lowest. Scenes blend
    // from this point toward a raised target with mix().
    return { left ? -68.0 : 68.0, 40.0 };
}

// Linear blend: t = 0 gives a, t = 1 gives b, and values in between move proportionally. For
// example, mix((68, 40), (84, -150), 0.6) is (68 + 16·0.6, 40 - 190·0.6) = (77.6, -74).
QPointF mix(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// Every scene starts from restPose() with the breathing key for its frame. A scene that sets
// breathe itself afterwards, as stretch and trophy do, overrides this value.
Pose base(int i)
{
    Pose p = restPose();
    p.breathe = at(kBreath, i);
    return p;
}

// Starts from a default Face and overrides eyes, mouth and blush. Every other field keeps the Face
// default.
Face happy(double blush = 0.6)
{
    Face f;
    f.eyes = Eyes::Happy;
    f.mouth = Mouth::Grin;
    f.blush = blush;
    return f;
}

// Only mouth and blush change, so the eyes keep whatever Face defaults to.
Face smile(double blush = 0.5)
{
    Face f;
    f.mouth = Mouth::Smile;
    f.blush = blush;
    return f;
}

Prop prop(
    const QString &kind, QPointF where, double angle = 0, double param = 0, bool front = false)
{
    // Aggregate order matters: kind, position, angle, a per-kind parameter, then the front flag.
    // The meaning of param depends on kind, for example a tick count for "clipboard" or a growth
    // fraction for "chart".
    return Prop { kind, where, angle, param, front };
}

QPointF rotate(QPointF v, double degrees)
{
    const double r = qDegreesToRadians(degrees);
    // Standard 2D rotation by degrees, in the same direction as QTransform::rotate, which
    // headphones() uses on the same coordinates. For example, rotating (0, -6) by 90 gives (6, 0).
    return { v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r) };
}

// ---- scenes -----------------------------------------------------------------------

Pose water(int i)
{
    // 0 rest with the coconut, 1 lift, 2 offer (held), 3-5 bring it up, 6 sip (held), 7 lower.
    Pose p = base(i);
    p.face = smile(0.6);
    // Keys 5 and 6 are zero because those frames never use this track; the sip branch below
    // recomputes c from the mouth.
    const Keys y { -64, -78, -86, -104, -120, 0, 0, -92 };
    QPointF c(0, at(y, i));
    double angle = 0;
    if (i == 2) {
        p.face = happy(0.8);
        p.headTilt = -6;
    }
    // For the sip frames the coconut is placed backwards from the mouth. Its tip offset (26, -58)
    // is rotated by -18°, and c is shifted so that the rotated tip lands 2 units below mouthPoint.
    // Because mouthPoint reads p, this must run after p.head is set on the previous line.
    if (i == 5 || i == 6) {
        angle = -18;
        p.head = QPointF(0, 4);
        const QPointF tip = rotate(QPointF(26, -58), angle);
        c = mouthPoint(p) + QPointF(0, 2) - tip;
        p.face.mouth = Mouth::Sip;
        p.face.eyes = i == 6 ? Eyes::Happy : Eyes::Open;
        p.face.open = 0.8;
    }
    if (i == 4) {
        p.face.look = { 0, 0.6 };
        p.face.mouth = Mouth::Open;
        p.face.mouthSize = 0.6;
    }
    p.props.push_back(prop("coconut", c, angle));
    // Hand offsets are rotated by the same angle as the coconut, so on tilted sip frames both
    // grips stay on the shell. On the other frames the angle is 0 and the offsets stay (±25, 6).
    p.left = Arm { c + rotate(QPointF(-25, 6), angle), Hand::Hold, 0 };
    p.right = Arm { c + rotate(QPointF(25, 6), angle), Hand::Hold, 0 };
    return p;
}

Pose workBreak(int i)
{
    // Marching on the spot: arms swing in turn, a bright "let's go".
    Pose p = base(i);
    p.face = happy(0.5);
    // Order matters: happy() above sets Happy eyes, and this line reopens them only on frames 0
    // and 7.
    p.face.eyes = (i == 0 || i == 7) ? Eyes::Open : Eyes::Happy;
    const Keys swing { 0, 0.5, 1, 0.3, -0.5, -1, -0.4, 0 };
    const double s = at(swing, i);
    // s > 0 lifts only the left hand and s < 0 only the right, because the other arm's blend
    // factor clamps to 0. At frame 2 (s = 1) the left fist reaches (-40, -84) while the right
    // stays at hanging(false). At frame 5 (s = -1) the roles swap.
    p.left = Arm { mix(hanging(true), { -40, -84 }, std::max(0.0, s)), Hand::Fist, 0 };
    p.right = Arm { mix(hanging(false), { 40, -84 }, std::max(0.0, -s)), Hand::Fist, 0 };
    p.lean = -4 * s;
    // The head dips by 3·|s| whichever arm is up, so it drops 3 units at frames 2 and 5 and 1.5
    // units at frame 4.
    p.head = QPointF(0, std::abs(s) * 3);
    return p;
}

Pose stretch(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.45, 1, 1, 1, 1, 0.45, 0 };
    const Keys lean { 0, 0, 0, 8, -8, 0, 0, 0 };
    const double u = at(up, i);
    p.lean = at(lean, i);
    p.headTilt = at(lean, i) * 0.6;
    // This replaces the breath value set by base(). At frame 1 (u = 0.45) it is 0.4 + 0.27 = 0.67,
    // and it reaches 1 whenever the arms are fully up.
    p.breathe = 0.4 + 0.6 * u;
    // u is 1 on frames 2–5 (full reach with open hands), 0.45 on frames 1 and 6 (fists halfway),
    // and 0 on frames 0 and 7. On those last two frames the arms keep their restPose placement.
    if (u >= 1) {
        p.left = Arm { { -96, -222 }, Hand::Open, -10 };
        p.right = Arm { { 96, -222 }, Hand::Open, 10 };
        p.face.eyes = Eyes::Closed;
        p.face.mouth = (i == 2 || i == 5) ? Mouth::Open : Mouth::Smile;
        p.face.mouthSize = 1.1;
    } else if (u > 0) {
        p.left = Arm { { -84, -160 }, Hand::Fist, 0 };
        p.right = Arm { { 84, -160 }, Hand::Fist, 0 };
        p.face = smile();
    } else {
        p.face = smile();
    }
    return p;
}

Pose eyes(int i)
{
    // Tired eyes and a gentle head scratch.
    Pose p = base(i);
    p.face.eyes = Eyes::Sleepy;
    p.face.open = 0.55;
    p.face.mouth = Mouth::Worried;
    p.face.mouthSize = 0.8;
    p.face.browTilt = 0.8;
    const Keys raise { 0, 0.5, 1, 1, 1, 1, 0.5, 0 };
    const Keys scratch { 0, 0, -6, 6, -6, 6, 0, 0 };
    const double r = at(raise, i);
    p.headTilt = 7 * r;
    if (r > 0) {
        // The scratching hand rises with r, and the scratch key adds a half-weighted jitter. At
        // frame 1 (r = 0.5) the hand is at (65, -192). At frame 3 (r = 1, scratch 6) it is at (70,
        // -231).
        p.right = Arm { { 70 - 10 * (1 - r), -150 - 84 * r + at(scratch, i) * 0.5 },
            r >= 1 ? Hand::Fist : Hand::Relaxed, -40 };
        if (r >= 1) {
            p.face.eyes = Eyes::Closed;
            p.face.mouth = (i == 3 || i == 4) ? Mouth::Flat : Mouth::Worried;
        }
    }
    // This runs after the r branch, so frame 7 always ends with eyes narrower than the 0.55 set at
    // the top.
    if (i == 7)
        p.face.open = 0.35;
    return p;
}

Pose calmTea(int i)
{
    // A cup in one hand, the other palm open: "shall we?"
    Pose p = base(i);
    p.face = smile(0.6);
    // The cup rises 3 units per unit of breath, so it tracks the chest: at frame 3 (breath 1) it
    // sits at y -87.
    const QPointF cup(-26, -84 - 3 * at(kBreath, i));
    // The parameter cycles with a period of 4 frames: 0.2 on frames 0 and 4, about 0.53 on 1 and
    // 5, about 0.86 on 2 and 6, and about 1.19 on 3 and 7.
    p.props.push_back(prop("cup", cup, 0, (i % 4) * 0.33 + 0.2));
    p.left = Arm { cup + QPointF(-20, 10), Hand::Hold, 0 };
    const Keys open { 0, 0.4, 1, 1, 1, 1, 0.5, 0 };
    const Keys bob { 0, 0, 0, -8, 0, -8, 0, 0 };
    const double o = at(open, i);
    // With the open track only frames 1–6 exceed 0.3. On frames 0 and 7 the right arm keeps its
    // restPose value.
    if (o > 0.3)
        p.right = Arm { { 88, -30 - 100 * o + at(bob, i) }, Hand::Open, -20 * o };
    p.headTilt = -6 * o;
    // These overrides stack: happy() replaces the whole face on frames 2–5. Frame 5 then gets
    // Happy eyes again, which happy() has already set.
    if (o >= 1)
        p.face = happy(0.7);
    if (i == 5)
        p.face.eyes = Eyes::Happy;
    return p;
}

Pose lunch(int i)
{
    // Checking the phone for lunch, a tap, a hungry grin.
    Pose p = base(i);
    const QPointF phone(8, -96);
    p.props.push_back(prop("phone", phone, -8));
    p.left = Arm { phone + QPointF(-16, 14), Hand::Hold, 0 };
    const Keys tap { 0, 0, -6, 0, -6, 0, 0, 0 };
    p.right = Arm { phone + QPointF(14, 4 + at(tap, i)), Hand::Point, -70 };
    p.face = smile(0.5);
    p.face.look = { 0.2, 1 };
    p.head = QPointF(0, 4);
    // Frames 5–7 switch to the grin with tongue and lift the head. The frame 7 block below then
    // runs after this one and restores open eyes and a smile, so the order of the two blocks
    // decides frame 7's face.
    if (i >= 5) {
        p.face = happy(0.7);
        p.face.mouth = Mouth::Tongue;
        p.head = QPointF(0, 0);
        p.headTilt = -5;
    }
    if (i == 7) {
        p.face.eyes = Eyes::Open;
        p.face.mouth = Mouth::Smile;
    }
    return p;
}

Pose evening(int i)
{
    // Head resting in one hand, tired, a small yawn.
    Pose p = base(i);
    p.headTilt = 9;
    p.head = QPointF(4, 4);
    // chinPoint is read after headTilt and head are set, so the resting hand follows the tilted,
    // lowered head. Moving this line above those two assignments would detach the hand from the
    // chin.
    p.right = Arm { chinPoint(p) + QPointF(24, -6), Hand::Relaxed, -100 };
    p.face.eyes = Eyes::Sleepy;
    p.face.open = 0.45;
    p.face.mouth = Mouth::Flat;
    p.face.browTilt = 0.6;
    p.face.blush = 0.3;
    const Keys yawn { 0, 0, 0.5, 1, 1, 0.4, 0, 0 };
    // The yawn is full (Yawn mouth, closed eyes) only on frames 3 and 4. Frames 2 and 5 get an
    // open mouth at 0.3 openness.
    if (at(yawn, i) >= 1) {
        p.face.mouth = Mouth::Yawn;
        p.face.eyes = Eyes::Closed;
    } else if (at(yawn, i) > 0) {
        p.face.mouth = Mouth::Open;
        p.face.open = 0.3;
    }
    if (i == 6)
        p.face.open = 0.2;
    return p;
}

Pose morning(int i)
{
    // A bright wave.
    Pose p = base(i);
    p.face = happy(0.7);
    p.face.eyes = (i == 0 || i == 7) ? Eyes::Open : Eyes::Happy;
    const Keys up { 0, 0.6, 1, 1, 1, 1, 1, 0.4 };
    const Keys wave { 0, 0, -14, 12, -14, 12, -6, 0 };
    const double u = at(up, i);
    // The target x swings with the wave at 0.6 weight, and the hand angle uses the same key at
    // double weight. For example, at frame 2 the target is (85.6, -196) and the angle is -28.
    // Below u = 0.5, which here means only frames 0 and 7, the hand stays relaxed with no angle.
    p.right = Arm { mix(hanging(false), { 94 + at(wave, i) * 0.6, -196 }, u),
        u > 0.5 ? Hand::Open : Hand::Relaxed, u > 0.5 ? at(wave, i) * 2 : 0.0 };
    p.headTilt = -5 * u;
    p.lean = -3 * u;
    return p;
}

Pose checklist(int i)
{
    Pose p = base(i);
    const QPointF board(-18, -92);
    const Keys ticks { 1, 1, 1, 2, 2, 3, 3, 3 };
    p.props.push_back(prop("clipboard", board, -6, at(ticks, i)));
    p.left = Arm { board + QPointF(-26, 10), Hand::Hold, 0 };
    // The tick count 1–3 becomes a row index 0–2, capped at 2. Each row sits 16 units lower on the
    // board.
    const double row = std::min(2.0, at(ticks, i) - 1);
    const bool ticking = (i == 2 || i == 4);
    // Ticking frames press the tip 4 units down, the others lift it 4 units up. At frame 2 (row 0,
    // ticking) the tip is (-24, -106), and the pencil prop is drawn 24 units above it at (-18,
    // -130) with front set.
    const QPointF tip = board + QPointF(-6, -18 + row * 16 + (ticking ? 4 : -4));
    p.props.push_back(prop("pencil", tip + QPointF(6, -24), 25, 0, true));
    p.right = Arm { tip + QPointF(12, -16), Hand::Hold, -40 };
    p.face = smile(0.5);
    p.face.look = { -0.6, 0.9 };
    if (i >= 5) {
        p.face = happy(0.8);
        p.headTilt = -6;
    }
    return p;
}

Pose trophy(int i)
{
    // Both hands bring the cup up, then one lifts it high beside the head.
    Pose p = base(i);
    // The cup path is indexed directly below, without the clamp at() applies, so i must be within
    // 0..7. The same holds for the other eight-point paths in this file.
    const std::array<QPointF, 8> path { { { 0, -70 }, { 30, -120 }, { 78, -196 }, { 80, -206 },
        { 78, -196 }, { 80, -206 }, { 46, -140 }, { 10, -84 } } };
    const QPointF cup = path[std::size_t(i)];
    p.props.push_back(prop("trophy", cup + QPointF(0, -20), 0));
    p.right = Arm { cup + QPointF(6, 0), Hand::Hold, 0 };
    // The second hand joins only on frames 0 and 7, when the cup is low. Elsewhere one hand lifts
    // it alone.
    if (i == 0 || i == 7)
        p.left = Arm { cup + QPointF(-26, -4), Hand::Hold, 0 };
    p.face = happy(0.9);
    // Only frames 0 (-70) and 7 (-84) pass this test. Frame 1 sits exactly at -120 and keeps
    // happy() eyes.
    if (cup.y() > -120)
        p.face.eyes = Eyes::Open;
    p.headTilt = cup.y() < -180 ? -6 : 0;
    // Frames 2–5, where the cup y is above -180 in height, hold a full breath and a -6 head tilt
    // instead of the breathing key.
    p.breathe = cup.y() < -180 ? 1 : at(kBreath, i);
    return p;
}

Pose flag(int i)
{
    Pose p = base(i);
    const Keys sway { 0, 6, 14, 2, -10, 2, 14, 4 };
    const Keys wave { 0, 1, -1, 1, -1, 1, -1, 0 };
    // The flag hand rides the breath like the cup in calmTea, 3 units per unit of breath.
    const QPointF hand(34, -104 - 3 * at(kBreath, i));
    p.props.push_back(prop("flag", hand + QPointF(0, 4), at(sway, i) - 4, at(wave, i)));
    p.right = Arm { hand, Hand::Hold, 0 };
    p.left = Arm { { -56, -60 }, Hand::Fist, 0 };
    p.face = happy(0.6);
    // Eyes alternate by frame parity: odd frames are Happy and even frames are Open.
    p.face.eyes = (i % 2) ? Eyes::Happy : Eyes::Open;
    p.headTilt = -4;
    return p;
}

Pose rocket(int i)
{
    Pose p = base(i);
    const std::array<QPointF, 8> path { { { 40, -86 }, { 34, -126 }, { 30, -170 }, { 26, -212 },
        { 40, -222 }, { 54, -200 }, { 56, -150 }, { 48, -104 } } };
    const Keys tilt { 0, 10, 20, 30, 40, 50, 40, 14 };
    const QPointF hand = path[std::size_t(i)];
    // The rocket is offset 6 units from the hand along its own tilt, so the grip stays on the body
    // as the tilt grows from 0 to 50°. Its parameter is 1 only on frames 2–5.
    p.props.push_back(prop("rocket", hand + rotate(QPointF(0, -6), at(tilt, i)), at(tilt, i),
        (i >= 2 && i <= 5) ? 1 : 0));
    p.right = Arm { hand, Hand::Hold, 0 };
    p.face = happy(0.6);
    p.face.eyes = Eyes::Open;
    p.face.look = { 0.7, -0.8 };
    p.face.mouth = Mouth::Grin;
    if (i == 4)
        p.face.eyes = Eyes::Wide;
    p.headTilt = -4;
    return p;
}

Pose approving(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.6, 1, 1, 1, 1, 1, 0.5 };
    const Keys pump { 0, 0, -6, 4, -6, 4, 0, 0 };
    const double u = at(up, i);
    // The thumbs-up appears once u passes 0.5, which here is frames 1–7. The pump key then bobs
    // the hand 6 units up or 4 down.
    p.right = Arm { mix(hanging(false), { 84, -150 + at(pump, i) }, u),
        u > 0.5 ? Hand::ThumbsUp : Hand::Fist, 0 };
    p.face = smile(0.6);
    p.face.mouth = Mouth::Grin;
    p.face.browRaise = 2;
    if (i == 3 || i == 4)
        p.face.eyes = Eyes::Wink;
    // The head moves against the pump at 0.4 weight, so a -6 pump lowers it by 2.4.
    p.head = QPointF(0, at(pump, i) * -0.4);
    return p;
}

Pose paperplane(int i)
{
    Pose p = base(i);
    const std::array<QPointF, 8> path { { { 30, -96 }, { 62, -168 }, { 76, -196 }, { 40, -214 },
        { 16, -206 }, { 30, -186 }, { 44, -150 }, { 36, -108 } } };
    const Keys tilt { -10, -30, -34, -8, 4, -4, -12, -10 };
    const QPointF hand = path[std::size_t(i)];
    // As with the rocket, the plane's offset (14, -4) is rotated by the same tilt as the plane,
    // keeping it attached to the hand.
    p.props.push_back(prop("plane", hand + rotate(QPointF(14, -4), at(tilt, i)), at(tilt, i)));
    p.right = Arm { hand, Hand::Hold, 0 };
    p.face = smile(0.6);
    p.face.look = { 0.6, -0.9 };
    // Frames 3–5 replace the whole face with happy(0.6), then reopen the eyes and turn the gaze up
    // and to the left.
    if (i >= 3 && i <= 5) {
        p.face = happy(0.6);
        p.face.eyes = Eyes::Open;
        p.face.look = { -0.2, -1 };
    }
    p.headTilt = -5;
    return p;
}

Pose camera(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.5, 1, 1, 1, 1, 0.5, 0 };
    const double u = at(up, i);
    // The camera moves from (16, -90) at u = 0 to (36, -186) at u = 1. At frame 1 (u = 0.5) it is
    // at (26, -138). Its parameter is 1 only on frame 4.
    const QPointF cam(16 + 20 * u, -90 - 96 * u);
    p.props.push_back(prop("camera", cam, -6 * u, i == 4 ? 1 : 0));
    p.left = Arm { cam + QPointF(-30, 8), Hand::Hold, 0 };
    p.right = Arm { cam + QPointF(30, 6), Hand::Hold, 0 };
    p.face = happy(0.6);
    p.face.eyes = u >= 1 ? Eyes::Wink : Eyes::Open;
    if (i == 4 || i == 5)
        p.face.mouth = Mouth::Grin;
    p.headTilt = -8 * u;
    // As the camera rises the head shifts up to 10 units left and tilts up to -8, reaching both
    // extremes at u = 1.
    p.head = QPointF(-10 * u, 0);
    return p;
}

Pose headphones(int i)
{
    Pose p = base(i);
    p.headphones = true;
    const Keys tilt { 0, 6, 10, 0, -10, 0, 10, 4 };
    const Keys bob { 0, 2, 4, 0, 4, 0, 4, 1 };
    p.headTilt = at(tilt, i);
    p.head = QPointF(0, at(bob, i));
    p.face = happy(0.5);
    p.face.eyes = i == 0 ? Eyes::Open : Eyes::Closed;
    p.face.mouth = (i % 2) ? Mouth::Open : Mouth::Smile;
    p.face.mouthSize = 0.7;
    // One hand to the ear cup, lost in the music.
    QTransform t;
    // The ear offset (64, 34) is rotated by the head tilt and added to headCentre, so the hand
    // follows the ear cup as the head sways. headCentre reads p, so headTilt and head must be set
    // first, as they are above.
    t.rotate(p.headTilt);
    p.right = Arm { headCentre(p) + t.map(QPointF(64, 34)), Hand::Relaxed, -110 };
    p.lean = at(tilt, i) * 0.4;
    return p;
}

Pose dinner(int i)
{
    // A hungry smile and a tummy rub.
    Pose p = base(i);
    const std::array<QPointF, 8> circle { { { 0, 0 }, { 8, -6 }, { 14, 0 }, { 8, 8 }, { 0, 12 },
        { -8, 8 }, { -12, 0 }, { -6, -6 } } };
    // The eight points trace a loop, and the tummy-rub hand walks it once per cycle. The left hand
    // moves on the mirrored loop at half size.
    const QPointF c = circle[std::size_t(i)];
    p.right = Arm { QPointF(18, -52) + c, Hand::Open, 60 };
    p.left = Arm { QPointF(-26, -36) - c * 0.5, Hand::Open, -60 };
    p.face = happy(0.7);
    p.face.mouth = (i >= 2 && i <= 5) ? Mouth::Tongue : Mouth::Grin;
    p.face.eyes = (i == 0) ? Eyes::Open : Eyes::Happy;
    // The tilt alternates by parity, -4 on odd frames and 3 on even ones, giving a bounce of 7
    // degrees.
    p.headTilt = (i % 2) ? -4 : 3;
    return p;
}

Pose popcorn(int i)
{
    Pose p = base(i);
    const QPointF tub(-26, -52);
    p.props.push_back(prop("popcorn", tub, -6));
    p.left = Arm { tub + QPointF(-20, 18), Hand::Hold, 0 };
    // Frames 0, 6 and 7 rest at (68, 40), the same point hanging(false) gives. Frames 1–5 carry
    // the hand to the tub and up toward the mouth.
    const std::array<QPointF, 8> hand { { { 68, 40 }, { 10, -98 }, { -10, -106 }, { 20, -140 },
        { 14, -166 }, { 40, -110 }, { 68, 40 }, { 68, 40 } } };
    const QPointF h = hand[std::size_t(i)];
    p.right = Arm { h, Hand::Hold, -60 };
    // The kernel prop exists only on frames 2–4 and is drawn in front. It sits 6 units left of and
    // 10 units above the hand.
    if (i >= 2 && i <= 4)
        p.props.push_back(prop("kernel", h + QPointF(-6, -10), 0, 0, true));
    p.face = smile(0.5);
    p.face.look = { -0.7, 0.6 };
    if (i == 4) {
        p.face.mouth = Mouth::Open;
        p.face.look = { 0, 0 };
    }
    // Frames 5 and 6 replace the entire face, so the look set above does not carry into the
    // chewing frames.
    if (i == 5 || i == 6) {
        p.face = happy(0.7);
        p.face.mouth = Mouth::Chew;
    }
    return p;
}

Pose grateful(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.6, 1, 1, 1, 1, 0.6, 0 };
    const Keys pump { 0, 0, -6, 0, -6, 0, 0, 0 };
    const double u = at(up, i);
    // Above u = 0.5 (frames 1–6) the hand forms the OK sign turned 90°. On frames 0 and 7 it hangs
    // relaxed.
    p.right = Arm { mix(hanging(false), { 84, -194 + at(pump, i) }, u),
        u > 0.5 ? Hand::Ok : Hand::Relaxed, u > 0.5 ? 90.0 : 0.0 };
    p.left = Arm { { -30, -88 }, Hand::Open, -70 };
    p.face = happy(0.9);
    p.face.eyes = u >= 1 ? Eyes::Happy : Eyes::Open;
    p.face.mouth = Mouth::Smile;
    p.face.mouthSize = 1.2;
    p.headTilt = -7 * u;
    return p;
}

Pose caring(int i)
{
    // A warm, open greeting: arms open, head tilted.
    Pose p = base(i);
    const Keys open { 0, 0.5, 1, 1, 1, 1, 0.6, 0.2 };
    const double o = at(open, i);
    // Both arms open symmetrically from hanging toward (±98, -124). Past o = 0.4, which here
    // excludes only frames 0 and 7, the hands open with ±30° angles.
    p.left = Arm { mix(hanging(true), { -98, -124 }, o), o > 0.4 ? Hand::Open : Hand::Relaxed,
        o > 0.4 ? -30.0 : 0.0 };
    p.right = Arm { mix(hanging(false), { 98, -124 }, o), o > 0.4 ? Hand::Open : Hand::Relaxed,
        o > 0.4 ? 30.0 : 0.0 };
    p.face = smile(0.7);
    // This swaps in happy() only at full opening (frames 2–5). The next two lines then force the
    // smile back, so happy() here contributes only its eyes and blush.
    if (o >= 1)
        p.face = happy(0.8);
    p.face.mouth = Mouth::Smile;
    p.face.mouthSize = 1.2;
    // Frames 3 and 4 tilt to a fixed -8. Other frames tilt by -3·o, for example -1.5 at frame 1
    // and -0.6 at frame 7.
    p.headTilt = (i == 3 || i == 4) ? -8 : -3 * o;
    return p;
}

Pose curious(int i)
{
    // A thoughtful hand at the chin.
    Pose p = base(i);
    const Keys tilt { -6, -7, -9, -9, -8, -7, -6, -6 };
    p.headTilt = at(tilt, i);
    // The fist is placed from chinPoint after headTilt is set, so it stays under the chin as the
    // tilt deepens from -6 to -9.
    p.right = Arm { chinPoint(p) + QPointF(14, 8), Hand::Fist, -100 };
    p.left = Arm { { 24, -70 }, Hand::Relaxed, 0 };
    p.face.mouth = Mouth::Smirk;
    p.face.mouthSize = 0.8;
    p.face.browLeft = 3;
    p.face.browRight = -1;
    const Keys lookX { -0.6, -0.8, -0.8, 0, 0.7, 0.7, 0, -0.4 };
    // The gaze sweeps horizontally through the lookX track while staying raised at -0.9.
    p.face.look = { at(lookX, i), -0.9 };
    p.face.blush = 0.3;
    if (i == 6)
        p.face.open = 0.1;
    if (i == 7)
        p.face.mouth = Mouth::Smile;
    return p;
}

Pose tissue(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.5, 1, 1, 1, 1, 0.5, 0 };
    const Keys sway { 0, 0, 1, -1, 1, -1, 0, 0 };
    const double u = at(up, i);
    // The box lifts 40 units at full u, from y -66 to -106. Both hands sit 30 units to either side
    // of it.
    const QPointF box(0, -66 - 40 * u);
    p.props.push_back(prop("tissue", box, 0, at(sway, i)));
    p.left = Arm { box + QPointF(-30, 4), Hand::Hold, 0 };
    p.right = Arm { box + QPointF(30, 4), Hand::Hold, 0 };
    p.face = smile(0.6);
    p.face.browTilt = 0.7;
    p.headTilt = -6 * u;
    if (i == 4)
        p.face.eyes = Eyes::Happy;
    return p;
}

Pose affectionate(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.6, 1, 1, 1, 1, 1, 0.4 };
    const Keys pulse { 0, 0, 0, 1, 0, 1, 0, 0 };
    const double u = at(up, i);
    const QPointF heart(0, -70 - 50 * u);
    // The heart hands and the heart prop exist only while u is 1 (frames 2–6). On the other frames
    // both hands blend from hanging toward (±22, -100).
    if (u >= 1) {
        p.props.push_back(prop("heart", heart + QPointF(0, -4), 0, at(pulse, i), false));
        p.left = Arm { heart + QPointF(-16, -2), Hand::Heart, -40 };
        p.right = Arm { heart + QPointF(16, -2), Hand::Heart, -140 };
    } else {
        p.left = Arm { mix(hanging(true), { -22, -100 }, u), Hand::Relaxed, 0 };
        p.right = Arm { mix(hanging(false), { 22, -100 }, u), Hand::Relaxed, 0 };
    }
    p.face = happy(1.0);
    p.face.mouth = Mouth::Smile;
    p.face.mouthSize = 1.2;
    p.face.eyes = (i == 0) ? Eyes::Open : Eyes::Happy;
    p.headTilt = (i % 2) ? -6 : -3;
    return p;
}

Pose scolding(int i)
{
    // A friendly nudge: a wagging finger and a half smile.
    Pose p = base(i);
    const Keys up { 0, 0.6, 1, 1, 1, 1, 1, 0.5 };
    const Keys wag { 0, 0, -16, 14, -16, 14, -8, 0 };
    const double u = at(up, i);
    // Pointing starts past u = 0.5 (frames 1–7). The finger angle is -8 plus the wag key, for
    // example -24 at frame 2 and 6 at frame 3.
    p.right = Arm { mix(hanging(false), { 68, -160 }, u), u > 0.5 ? Hand::Point : Hand::Relaxed,
        u > 0.5 ? -8 + at(wag, i) : 0 };
    p.face.mouth = Mouth::Smirk;
    p.face.browTilt = -0.8;
    p.face.browLeft = 2;
    p.face.open = 0.85;
    p.face.blush = 0.4;
    // The head wags with the finger at 0.2 weight around a base tilt of 4, for example 0.8 at
    // frame 2 and 6.8 at frame 3.
    p.headTilt = 4 + at(wag, i) * 0.2;
    if (i == 5)
        p.face.eyes = Eyes::Wink;
    return p;
}

Pose lifebuoy(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.5, 1, 1, 1, 1, 0.5, 0 };
    const Keys bob { 0, 0, -4, 2, -4, 2, 0, 0 };
    const double u = at(up, i);
    // The ring rises 36 units at full u, and the bob key adds a small jitter. At frame 2 it sits
    // at y -112.
    const QPointF ring(0, -72 - 36 * u + at(bob, i));
    p.props.push_back(prop("lifebuoy", ring, 0, 0, false));
    p.left = Arm { ring + QPointF(-34, 0), Hand::Hold, 0 };
    p.right = Arm { ring + QPointF(34, 0), Hand::Hold, 0 };
    p.face = smile(0.6);
    p.face.mouth = Mouth::Grin;
    p.face.mouthSize = 0.8;
    if (u >= 1)
        p.face.eyes = Eyes::Happy;
    p.headTilt = -4 * u;
    return p;
}

Pose meeting(int i)
{
    // Tapping the watch: "five minutes!"
    Pose p = base(i);
    const Keys up { 0, 0.6, 1, 1, 1, 1, 1, 0.5 };
    const Keys tap { 0, 0, -6, 0, -6, 0, 0, 0 };
    const double u = at(up, i);
    // The watch wrist slides from (-10, -96) at u = 0 to (-20, -106) at u = 1.
    const QPointF wrist(-20 + 10 * (1 - u), -96 - 10 * u);
    p.left = Arm { wrist + QPointF(8, 0), Hand::Fist, 0 };
    // The watch is 12 units left of and 1 unit below the wrist, rotated 90° and drawn in front.
    p.props.push_back(prop("watch", wrist - QPointF(12, -1), 90, 0, true));
    // The tapping finger sits above the wrist, and the tap key dips it 6 units on frames 2 and 4.
    p.right = Arm { wrist + QPointF(12, -18 + at(tap, i)), Hand::Point, -150 };
    p.face.eyes = Eyes::Wide;
    p.face.mouth = (i >= 2 && i <= 5) ? Mouth::Open : Mouth::Smile;
    p.face.mouthSize = 0.8;
    p.face.browRaise = 4;
    p.face.look = { 0.6, 0.4 };
    if (i >= 5)
        p.face.look = { 0, 0 };
    return p;
}

Pose notes(int i)
{
    Pose p = base(i);
    const QPointF pad(-24, -96);
    p.props.push_back(prop("notepad", pad, -6));
    p.left = Arm { pad + QPointF(-22, 14), Hand::Hold, 0 };
    const Keys write { 0, -8, 0, -8, 0, -8, 0, 0 };
    // After frame 3 the writing line drops 8 units, and the write key jitters the tip left by 8 on
    // odd frames.
    const QPointF tip = pad + QPointF(-4 + at(write, i), 4 + (i > 3 ? 8 : 0));
    p.props.push_back(prop("pencil", tip + QPointF(6, -24), 25, 0, true));
    p.right = Arm { tip + QPointF(12, -16), Hand::Hold, -40 };
    p.face = smile(0.4);
    p.face.look = { -0.5, 1 };
    p.head = QPointF(0, 3);
    // Frames 6 and 7 replace the face, then set the brow, mouth and look. They also reset the head
    // offset and tilt.
    if (i >= 6) {
        p.face = smile(0.6);
        p.face.browRaise = 3;
        p.face.mouth = Mouth::Smirk;
        p.face.look = { 0.3, -0.2 };
        p.head = QPointF(0, 0);
        p.headTilt = 5;
    }
    return p;
}

Pose laptop(int i)
{
    Pose p = base(i);
    p.props.push_back(prop("laptop", { 0, -36 }, 0, 0, false));
    const Keys l { 0, -6, 0, -6, 0, 0, 0, -6 };
    const Keys r { -6, 0, -6, 0, -6, 0, 0, 0 };
    // Each hand taps on its own track, so left and right keys alternate. Only frames 5 and 6 have
    // both hands still.
    p.left = Arm { { -28, -8 + at(l, i) }, Hand::Relaxed, -30 };
    p.right = Arm { { 28, -8 + at(r, i) }, Hand::Relaxed, 30 };
    p.face = smile(0.4);
    p.face.look = { 0, 1 };
    p.head = QPointF(0, 4);
    if (i == 5 || i == 6) {
        p.face = happy(0.6);
        p.face.eyes = Eyes::Open;
        p.face.look = { 0, 0 };
        p.head = QPointF(0, -2);
        p.headTilt = -6;
    }
    return p;
}

Pose book(int i)
{
    Pose p = base(i);
    // The book follows the breath like the cup, rising 3 units at full breath.
    const QPointF b(0, -82 - 3 * at(kBreath, i));
    p.props.push_back(prop("book", b, 0, 0, false));
    p.left = Arm { b + QPointF(-40, 4), Hand::Hold, 0 };
    p.right = Arm { b + QPointF(40, 4), Hand::Hold, 0 };
    p.face = smile(0.4);
    const Keys read { -0.6, -0.3, 0.2, 0.6, 0, 0, -0.4, -0.6 };
    p.face.look = { at(read, i), 1 };
    p.head = QPointF(0, 3);
    // Frames 4 and 5 look up from the page. Frame 4 keeps its eyes open and frame 5 switches to
    // happy eyes.
    if (i == 4 || i == 5) {
        p.face = happy(0.7);
        p.face.eyes = i == 4 ? Eyes::Open : Eyes::Happy;
        p.face.look = { 0, 0 };
        p.head = QPointF(0, 0);
        p.headTilt = -6;
    }
    return p;
}

Pose deadline(int i)
{
    // "Switch it off": both palms up, a little shake of the head.
    Pose p = base(i);
    const Keys up { 0, 0.6, 1, 1, 1, 1, 0.6, 0 };
    const Keys shake { 0, 0, -6, 6, -6, 6, 0, 0 };
    const double u = at(up, i);
    // Palms turn up (±90°) past u = 0.5, on frames 1–6. The head-shake key also nudges each hand's
    // x by half its value.
    p.left = Arm { mix(hanging(true), { -72 + at(shake, i) * 0.5, -150 }, u),
        u > 0.5 ? Hand::Open : Hand::Relaxed, u > 0.5 ? 90.0 : 0.0 };
    p.right = Arm { mix(hanging(false), { 72 + at(shake, i) * 0.5, -150 }, u),
        u > 0.5 ? Hand::Open : Hand::Relaxed, u > 0.5 ? -90.0 : 0.0 };
    p.headTilt = at(shake, i);
    p.face.mouth = Mouth::Worried;
    p.face.browTilt = 1;
    p.face.browRaise = 2;
    p.face.blush = 0.3;
    if (i == 4)
        p.face.eyes = Eyes::Closed;
    // Frames 6 and 7 replace the whole worried face with a smile, although frame 6 still has its
    // arms partly raised (u = 0.6).
    if (i >= 6)
        p.face = smile(0.5);
    return p;
}

Pose presentation(int i)
{
    Pose p = base(i);
    const QPointF chart(-46, -118);
    const Keys grow { 0.1, 0.2, 0.4, 0.6, 0.8, 1, 1, 1 };
    // The chart's parameter grows from 0.1 at frame 0 to 1 at frame 5 and then holds.
    p.props.push_back(prop("chart", chart, -4, at(grow, i)));
    p.left = Arm { chart + QPointF(-4, 26), Hand::Hold, 0 };
    const Keys aim { 0, -4, 8, -4, 8, -4, 0, 0 };
    const QPointF hand(30, -100);
    // The pointer angle is -58 plus the aim jitter, ranging from -62 to -50. Its parameter is
    // fixed at 60.
    const double angle = -58 + at(aim, i);
    p.props.push_back(prop("pointer", hand, angle, 60, false));
    p.right = Arm { hand, Hand::Hold, -30 };
    p.face = happy(0.6);
    p.face.eyes = Eyes::Open;
    p.face.look = { -0.8, -0.3 };
    if (i >= 5) {
        p.face.eyes = Eyes::Happy;
        p.face.look = { 0, 0 };
    }
    p.headTilt = -4;
    return p;
}

Pose onam(int i)
{
    Pose p = base(i);
    const Keys up { 0, 0.5, 1, 1, 1, 1, 0.5, 0 };
    const Keys sway { 0, 0, -6, 6, -6, 6, 0, 0 };
    const double u = at(up, i);
    const double y = -70 - 80 * u;
    // The half-width widens from 58 to 66 as the garland rises. The prop gets the full width
    // 2·half, the same spacing as the two hands below, so both ends stay in hand.
    const double half = 58 + 8 * u;
    p.props.push_back(prop("garland", { at(sway, i), y }, 0, 2 * half, false));
    p.left = Arm { { -half + at(sway, i), y - 4 }, Hand::Hold, 0 };
    p.right = Arm { { half + at(sway, i), y - 4 }, Hand::Hold, 0 };
    p.lean = at(sway, i) * 0.8;
    p.face = happy(0.8);
    p.face.eyes = u >= 1 ? Eyes::Happy : Eyes::Open;
    return p;
}

Pose vishu(int i)
{
    // Golden konna blossoms held up, a cheerful greeting.
    Pose p = base(i);
    const Keys up { 0, 0.5, 1, 1, 1, 1, 0.5, 0 };
    const Keys sway { 0, 0, 6, -6, 6, -6, 0, 0 };
    const double u = at(up, i);
    // The blossom hand rises from y -74 to -134 at full u. The sway key tilts only the prop, not
    // the hand.
    const QPointF hand(46, -74 - 60 * u);
    p.props.push_back(prop("konna", hand + QPointF(0, -6), at(sway, i), 0, false));
    p.right = Arm { hand, Hand::Hold, 0 };
    p.face = happy(0.8);
    p.face.eyes = u >= 1 ? Eyes::Happy : Eyes::Open;
    p.headTilt = -5 * u;
    return p;
}

Pose maracas(int i)
{
    Pose p = base(i);
    const Keys l { 0, 0, 10, -14, 10, -14, 10, 0 };
    const Keys up { 0, 0.6, 1, 1, 1, 1, 1, 0.4 };
    const double u = at(up, i);
    // The hands move in opposition: the left adds the shake key scaled by u and the right
    // subtracts it. At frame 3 (key -14) the left hand is at y -154 and the right at -126.
    const QPointF lh(-64, -70 - 70 * u + at(l, i) * u);
    const QPointF rh(64, -70 - 70 * u - at(l, i) * u);
    // The two maracas differ by their last numeric argument (0 and 1) and by mirrored tilts of ∓20
    // around the shake key.
    p.props.push_back(prop("maraca", lh + QPointF(0, -16), -20 + at(l, i), 0, false));
    p.props.push_back(prop("maraca", rh + QPointF(0, -16), 20 - at(l, i), 1, false));
    p.left = Arm { lh, Hand::Hold, 0 };
    p.right = Arm { rh, Hand::Hold, 0 };
    p.face = happy(0.7);
    p.face.eyes = (i == 0) ? Eyes::Open : Eyes::Happy;
    p.lean = at(l, i) * 0.5 * u;
    p.headTilt = at(l, i) * 0.4 * u;
    return p;
}

Pose holi(int i)
{
    Pose p = base(i);
    p.holiColours = true;
    const QPointF bowl(-34, -72);
    p.props.push_back(prop("colourbowl", bowl, 0, 0, false));
    p.left = Arm { bowl + QPointF(-26, 4), Hand::Hold, 0 };
    // Frames 0 and 7 hold the throwing hand at (68, 40), the hanging(false) point. Frames 1–6 lift
    // it.
    const std::array<QPointF, 8> hand { { { 68, 40 }, { 92, -100 }, { 80, -150 }, { 70, -190 },
        { 74, -194 }, { 70, -180 }, { 80, -120 }, { 68, 40 } } };
    const QPointF h = hand[std::size_t(i)];
    p.right
        = Arm { h, (i >= 3 && i <= 5) ? Hand::Open : Hand::Hold, (i >= 3 && i <= 5) ? -90.0 : 0.0 };
    // Frames 3–5 open the hand with a -90° angle and add a front puff whose parameter counts 0, 1,
    // 2.
    if (i >= 3 && i <= 5)
        p.props.push_back(prop("puff", h + QPointF(6, -22), 0, i - 3, true));
    p.face = happy(0.7);
    p.face.eyes = (i >= 3 && i <= 5) ? Eyes::Happy : Eyes::Open;
    p.headTilt = (i >= 3 && i <= 5) ? -6 : 0;
    return p;
}

// ---- legacy-only scenes -----------------------------------------------------------

Pose sleepy(int i)
{
    Pose p = base(i);
    p.face.eyes = Eyes::Sleepy;
    p.face.open = 0.45;
    p.face.mouth = Mouth::Flat;
    p.face.mouthSize = 0.7;
    p.face.blush = 0.4;
    const Keys yawn { 0, 0.5, 1, 1, 1, 0.4, 0, 0 };
    const double y = at(yawn, i);
    // The tilt grows with the yawn from 4 to 10 degrees. It is set before mouthPoint is read
    // below, so the covering hand follows the tilted mouth.
    p.headTilt = 4 + 6 * y;
    if (y > 0.3)
        p.right = Arm { mouthPoint(p) + QPointF(8, 12), Hand::Open, -120 };
    if (y >= 1) {
        p.face.mouth = Mouth::Yawn;
        p.face.eyes = Eyes::Closed;
    }
    // Frames 6 and 7 set separate details after the yawn: frame 6 narrows the eyes to 0.2 and
    // frame 7 lowers the head 4 units.
    if (i == 6)
        p.face.open = 0.2;
    if (i == 7)
        p.head = QPointF(0, 4);
    return p;
}

Pose annoyed(int i)
{
    // Arms crossed, one eyebrow up, a sideways look.
    Pose p = base(i);
    // The left hand sits at positive x and the right at negative x, so the arms cross over the
    // chest.
    p.left = Arm { { 38, -78 }, Hand::Fist, 0 };
    p.right = Arm { { -38, -70 }, Hand::Fist, 0 };
    p.face.mouth = Mouth::Flat;
    p.face.open = 0.7;
    const Keys brow { 0, 2, 6, 8, 8, 6, 3, 0 };
    p.face.browRight = at(brow, i);
    p.face.browLeft = -1;
    const Keys look { 0, 0.4, 0.8, 0.8, 0.8, 0.4, 0, 0 };
    p.face.look = { at(look, i), 0 };
    p.face.blush = 0.2;
    // The tilt follows the sideways glance at 3 degrees per unit of look, up to 2.4.
    p.headTilt = 3 * at(look, i);
    if (i == 6)
        p.face.open = 0.1;
    return p;
}

Pose amused(int i)
{
    Pose p = base(i);
    const Keys laugh { 0, 0.6, 1, 1, 1, 1, 0.5, 0 };
    const Keys bounce { 0, 0, -4, 2, -4, 2, 0, 0 };
    const double l = at(laugh, i);
    // Blush rises with the laugh, from 0.7 to 1.0.
    p.face = happy(0.7 + 0.3 * l);
    p.face.eyes = l > 0.3 ? Eyes::Happy : Eyes::Open;
    p.head = QPointF(0, at(bounce, i));
    p.headTilt = -6 * l;
    // The hand covers the mouth only while laughing past 0.3 (frames 1–6). mouthPoint is read
    // after head and headTilt are set, so the hand follows the bounce.
    if (l > 0.3)
        p.right = Arm { mouthPoint(p) + QPointF(22, 14), Hand::Open, -110 };
    return p;
}

Pose focus(int i)
{
    // A toy popper that will not stop popping, and a worried grip on it.
    Pose p = base(i);
    const Keys pop { 0, 0.4, 1, 0.8, 0.6, 0.9, 0.5, 0.2 };
    const Keys kick { 0, -6, -12, 4, -8, 6, -4, 0 };
    // The kick key jitters the aim around -32°. Both grips are rotated by that angle, so the hands
    // stay on the popper through each recoil.
    const double angle = -32 + at(kick, i);
    const QPointF grip(8, -94);
    p.props.push_back(prop("blaster", grip, angle, at(pop, i), false));
    p.right = Arm { grip + rotate(QPointF(0, 14), angle), Hand::Hold, 0 };
    p.left = Arm { grip + rotate(QPointF(26, -4), angle), Hand::Hold, 0 };
    // Frame 0 stays calm with a smile. Every other frame is the alarmed face, and the body leans
    // against the kick at 0.4 weight.
    if (i == 0) {
        p.face = smile(0.5);
    } else {
        p.face.eyes = Eyes::Wide;
        p.face.mouth = (i % 2) ? Mouth::Worried : Mouth::Open;
        p.face.browTilt = 1;
        p.face.browRaise = 3;
        p.face.look = { 0.7, -0.6 };
        p.lean = -at(kick, i) * 0.4;
        p.headTilt = 4;
    }
    return p;
}

Pose focusQuiet(int i)
{
    // Waiting out the focus session, the popper resting and safe.
    Pose p = base(0);
    const QPointF grip(10, -70);
    p.props.push_back(prop("blaster", grip, 20, 0, false));
    // The grips use the same rotated offsets as focus(), at a fixed 20°, with a slightly narrower
    // left offset.
    p.right = Arm { grip + rotate(QPointF(0, 14), 20), Hand::Hold, 0 };
    p.left = Arm { grip + rotate(QPointF(24, -4), 20), Hand::Hold, 0 };
    p.face = smile(0.4);
    p.face.mouthSize = 0.8;
    if (i == 1)
        p.face.look = { -0.8, 0 };
    if (i == 2)
        p.face.open = 0.1;
    if (i == 3) {
        p.face.look = { 0.8, 0 };
        p.headTilt = 3;
    }
    return p;
}

Pose dancing(int i)
{
    // Arm swings, a clap and crossed-arm beats.
    Pose p = base(i);
    p.face = happy(0.8);
    p.face.eyes = Eyes::Happy;
    // Each frame is a fixed key pose rather than a track. The default branch covers frame 7 and
    // any index outside 0–6.
    switch (i) {
    case 0:
        p.face.eyes = Eyes::Open;
        break;
    case 1:
        p.left = Arm { { -96, -180 }, Hand::Open, 0 };
        p.right = Arm { { 96, -64 }, Hand::Open, 0 };
        p.lean = -8;
        break;
    case 2:
        p.left = Arm { { -96, -64 }, Hand::Open, 0 };
        p.right = Arm { { 96, -180 }, Hand::Open, 0 };
        p.lean = 8;
        break;
    case 3:
        p.left = Arm { { -8, -120 }, Hand::Open, -90 };
        p.right = Arm { { 8, -120 }, Hand::Open, 90 };
        p.face.mouth = Mouth::Open;
        break;
    case 4:
        // Frame 4 crosses the arms (left hand at positive x) with a -8 tilt. Frame 7 repeats the
        // cross with the tilt flipped to 8.
        p.left = Arm { { 40, -86 }, Hand::Fist, 0 };
        p.right = Arm { { -40, -78 }, Hand::Fist, 0 };
        p.headTilt = -8;
        break;
    case 5:
        p.left = Arm { { -100, -176 }, Hand::Open, 0 };
        p.right = Arm { { 100, -176 }, Hand::Open, 0 };
        break;
    case 6:
        p.left = Arm { { -8, -214 }, Hand::Open, -90 };
        p.right = Arm { { 8, -214 }, Hand::Open, 90 };
        p.face.mouth = Mouth::Open;
        break;
    default:
        p.left = Arm { { 40, -86 }, Hand::Fist, 0 };
        p.right = Arm { { -40, -78 }, Hand::Fist, 0 };
        p.headTilt = 8;
        break;
    }
    return p;
}

} // namespace

const std::vector<Scene> &scenes()
{
    // A function-local static, built once on first call. The returned reference stays valid for
    // the rest of the program. Every entry carries 4 and 2 except "focus-quiet", which has 1 as
    // its third value.
    static const std::vector<Scene> all = {
        { "water", 4, 2, water },
        { "work-break", 4, 2, workBreak },
        { "stretch", 4, 2, stretch },
        { "eyes", 4, 2, eyes },
        { "calm-tea", 4, 2, calmTea },
        { "lunch", 4, 2, lunch },
        { "evening", 4, 2, evening },
        { "morning", 4, 2, morning },
        { "motivation-checklist", 4, 2, checklist },
        { "motivation-trophy", 4, 2, trophy },
        { "motivation-flag", 4, 2, flag },
        { "motivation-rocket", 4, 2, rocket },
        { "approving", 4, 2, approving },
        { "fun-paperplane", 4, 2, paperplane },
        { "fun-camera", 4, 2, camera },
        { "calm-headphones", 4, 2, headphones },
        { "dinner", 4, 2, dinner },
        { "fun-popcorn", 4, 2, popcorn },
        { "grateful", 4, 2, grateful },
        { "caring", 4, 2, caring },
        { "curious", 4, 2, curious },
        { "support-tissue", 4, 2, tissue },
        { "affectionate", 4, 2, affectionate },
        { "scolding", 4, 2, scolding },
        { "support-lifebuoy", 4, 2, lifebuoy },
        { "work-meeting", 4, 2, meeting },
        { "work-notes", 4, 2, notes },
        { "work-laptop", 4, 2, laptop },
        { "calm-book", 4, 2, book },
        { "work-deadline", 4, 2, deadline },
        { "work-presentation", 4, 2, presentation },
        { "fun-onam", 4, 2, onam },
        { "special-vishu", 4, 2, vishu },
        { "fun-maracas", 4, 2, maracas },
        { "fun-holi", 4, 2, holi },
        { "sleepy", 4, 2, sleepy },
        { "annoyed", 4, 2, annoyed },
        { "amused", 4, 2, amused },
        { "focus", 4, 2, focus },
        { "dancing", 4, 2, dancing },
        { "focus-quiet", 4, 1, focusQuiet },
    };
    return all;
}

QStringList emotionIds()
{
    // There are eight ids, and each one matches a branch of emotionFace below.
    return { "curious", "caring", "sleepy", "annoyed", "scolding", "amused", "approving",
        "affectionate" };
}

Face emotionFace(const QString &emotion)
{
    // Any emotion id not matched below returns this default Face unchanged. Within each branch,
    // fields that are not set keep their Face defaults.
    Face f;
    if (emotion == "curious") {
        f.mouth = Mouth::Smirk;
        f.browLeft = 3;
        // This is close to the curious scene's face, without the right-brow drop and with a softer
        // upward look.
        f.look = { -0.5, -0.6 };
        f.blush = 0.3;
    } else if (emotion == "caring") {
        f.mouth = Mouth::Smile;
        f.mouthSize = 1.2;
        f.browTilt = 0.5;
        f.blush = 0.7;
    } else if (emotion == "sleepy") {
        f.eyes = Eyes::Sleepy;
        f.open = 0.45;
        f.mouth = Mouth::Open;
        f.mouthSize = 0.6;
        f.blush = 0.4;
    } else if (emotion == "annoyed") {
        f.mouth = Mouth::Flat;
        f.open = 0.7;
        // This matches the annoyed scene at frame 2 (browRight 6, browLeft -1) but keeps the look
        // centred.
        f.browRight = 6;
        f.browLeft = -1;
        f.blush = 0.2;
    } else if (emotion == "scolding") {
        f.mouth = Mouth::Smirk;
        f.browTilt = -0.8;
        f.open = 0.85;
        f.blush = 0.4;
    } else if (emotion == "amused") {
        f.mouth = Mouth::Grin;
        f.blush = 0.8;
        f.look = { 0.3, 0 };
    } else if (emotion == "approving") {
        f.mouth = Mouth::Grin;
        f.browRaise = 2;
        f.blush = 0.5;
    } else if (emotion == "affectionate") {
        f.mouth = Mouth::Smile;
        f.mouthSize = 1.2;
        // This is the only branch with full blush.
        f.blush = 1.0;
    }
    return f;
}

} // namespace art
