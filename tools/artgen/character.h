// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Kelvo's one character design, drawn with QPainter from a small set of pose values so
// every picture (reaction sheets, faces, portraits, dashboard art, icon) shares it.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

namespace art
{

namespace palette
{
inline const QColor outline { 0x33, 0x24, 0x2b };
inline const QColor skin { 0xe2, 0xa8, 0x80 };
inline const QColor skinShade { 0xc9, 0x8b, 0x68 };
inline const QColor hair { 0x4a, 0x33, 0x2c };
inline const QColor hairShine { 0x6c, 0x4e, 0x44 };
inline const QColor shirt { 0x26, 0xa6, 0x96 };
inline const QColor shirtShade { 0x1c, 0x86, 0x7a };
inline const QColor collar { 0xfb, 0xf1, 0xdf };
inline const QColor eye { 0x2b, 0x1e, 0x26 };
inline const QColor mouth { 0x8a, 0x34, 0x3c };
inline const QColor tongue { 0xf0, 0x86, 0x84 };
inline const QColor blush { 0xf2, 0x7f, 0x78 };
inline const QColor white { 0xff, 0xfb, 0xf4 };
} // namespace palette

enum class Eyes { Open, Happy, Closed, Sleepy, Wide, Wink };
enum class Mouth { Smile, Grin, Open, Flat, Worried, Yawn, Smirk, Sip, Chew, Tongue };
enum class Hand { Relaxed, Fist, Open, ThumbsUp, Point, Ok, Hold, Heart, Hidden };

struct Face {
    Eyes eyes = Eyes::Open;
    double open = 1.0; // eyelid opening, 0 closed
    QPointF look { 0, 0 }; // pupil offset, -1..1 each way
    double browRaise = 0; // both brows, up positive
    double browLeft = 0; // extra raise of the viewer-left brow
    double browRight = 0;
    double browTilt = 0; // positive: inner ends up (worried), negative: frown
    Mouth mouth = Mouth::Smile;
    double mouthSize = 1.0;
    double blush = 0.5;
};

// A hand target in body coordinates: origin at the waist centre, y downwards, the
// figure about 300 units tall.
struct Arm {
    QPointF hand { 0, 0 };
    Hand shape = Hand::Relaxed;
    double angle = 0; // hand rotation in degrees (0 follows the forearm)
    int bend = 0; // elbow: 0 the lower solution, 1 outwards, -1 inwards
    bool behind = false; // draw the arm behind the torso
};

struct Prop {
    QString kind;
    QPointF at { 0, 0 }; // body coordinates, usually a hand
    double angle = 0;
    double param = 0; // kind-specific (steam, fill, progress...)
    bool front = true; // drawn over the hands; false: between arm and hand
};

struct Pose {
    double breathe = 0; // -1..1: shoulders rise with the breath
    double lean = 0; // sideways lean of the upper body, units at head height
    double headTilt = 0; // degrees, clockwise
    QPointF head { 0, 0 }; // extra head offset (nod)
    Face face;
    Arm left { { -58, -24 }, Hand::Relaxed }; // viewer's left
    Arm right { { 58, -24 }, Hand::Relaxed };
    std::vector<Prop> props;
    bool headphones = false;
    bool holiColours = false;
};

// The rest pose every scene starts from.
Pose restPose();

// Draws the waist-up figure with its waist centre at the painter's origin. Everything
// below y = 0 is cut, so every pose shares the same straight bottom edge.
void drawFigure(QPainter &p, const Pose &pose);

// Only the head (and neck) with the head centre at the origin, for face portraits.
void drawHead(QPainter &p, const Pose &pose, bool withNeck);

// Props can also be drawn on their own (icon, dashboard art).
void drawProp(QPainter &p, const Prop &prop);

// Body coordinates of landmarks for placing hands and props.
QPointF shoulderPoint(const Pose &pose, bool left);
QPointF headCentre(const Pose &pose);
QPointF mouthPoint(const Pose &pose);
QPointF chinPoint(const Pose &pose);

// The head's outlines in head coordinates (centre at the origin), for the icon marks.
QPainterPath faceOutline();
QPainterPath hairBackOutline();
QPainterPath hairFrontOutline();

} // namespace art
