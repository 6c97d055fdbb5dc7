// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "character.h"

namespace art
{

namespace
{

constexpr double kLine = 7; // outline at the rig's scale
const QColor kTrousers { 0x3b, 0x4a, 0x6b };
const QColor kTrousersShade { 0x2f, 0x3c, 0x58 };
const QColor kShoe { 0x5a, 0x3a, 0x30 };

QPen outline(double width = kLine)
{
    return QPen(palette::outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void filled(QPainter &p, const QPainterPath &path, const QColor &fill, double width = kLine)
{
    p.setPen(outline(width));
    p.setBrush(fill);
    p.drawPath(path);
}

// A limb segment: a capsule from a to b, drawn as one thick round-capped stroke with
// its outline underneath.
void capsule(QPainter &p, QPointF a, QPointF b, double width, const QColor &fill)
{
    p.setPen(QPen(palette::outline, width + 2 * kLine, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void drawLegs(QPainter &p)
{
    for (int side : { -1, 1 }) {
        QPainterPath leg;
        const double inner = 512 + side * 8;
        const double outer = 512 + side * 184;
        leg.moveTo(inner, 900);
        leg.lineTo(outer, 900);
        leg.cubicTo(512 + side * 186, 1100, 512 + side * 170, 1300, 512 + side * 160, 1430);
        leg.lineTo(512 + side * 40, 1430);
        leg.cubicTo(512 + side * 36, 1250, 512 + side * 20, 1080, inner, 1000);
        leg.closeSubpath();
        filled(p, leg, kTrousers);
        p.save();
        p.setClipPath(leg);
        p.setPen(Qt::NoPen);
        p.setBrush(kTrousersShade);
        p.drawRect(QRectF(side < 0 ? 512 + side * 200 : 512 + side * 150, 900, 50, 540));
        p.restore();
        // Shoes.
        QPainterPath shoe;
        shoe.moveTo(512 + side * 36, 1425);
        shoe.lineTo(512 + side * 162, 1425);
        shoe.cubicTo(512 + side * 215, 1440, 512 + side * 222, 1500, 512 + side * 200, 1505);
        shoe.lineTo(512 + side * 36, 1505);
        shoe.closeSubpath();
        filled(p, shoe, kShoe);
    }
}

// The shirt keeps clear of every mesh cell the arm bands move: inside x 362...656 down to
// the chest, widening toward the hips only as far as the bands move outward there
// (x 324...700), so a raised arm never drags a strip of shirt along.
QPainterPath torsoPath()
{
    QPainterPath body;
    body.moveTo(400, 300);
    body.lineTo(624, 300);
    body.cubicTo(648, 305, 658, 330, 654, 380);
    body.cubicTo(652, 520, 662, 600, 684, 700);
    body.cubicTo(698, 780, 700, 880, 699, 950);
    body.lineTo(325, 950);
    body.cubicTo(324, 880, 326, 780, 340, 700);
    body.cubicTo(362, 600, 372, 520, 370, 380);
    body.cubicTo(366, 330, 376, 305, 400, 300);
    body.closeSubpath();
    return body;
}

void drawTorso(QPainter &p)
{
    const QPainterPath body = torsoPath();
    filled(p, body, palette::shirt);
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::shirtShade);
    p.drawRect(QRectF(620, 300, 120, 660));
    // Belt line where the shirt meets the trousers.
    p.setBrush(palette::shirtShade);
    p.drawRect(QRectF(300, 905, 430, 45));
    p.restore();
    p.setPen(outline(5));
    p.drawLine(QPointF(326, 905), QPointF(698, 905));
    // Placket and buttons.
    p.setPen(outline(4));
    p.drawLine(QPointF(512, 330), QPointF(512, 905));
    p.setBrush(palette::collar);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(526, 400 + i * 130), 8, 8);
    // Pocket.
    QPainterPath pocket;
    pocket.addRoundedRect(QRectF(400, 430, 70, 64), 10, 10);
    filled(p, pocket, palette::shirtShade, 5);
}

void drawNeckAndCollar(QPainter &p)
{
    QPainterPath neck;
    neck.addRect(QRectF(474, 230, 76, 90));
    filled(p, neck, palette::skin);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::skinShade);
    p.drawEllipse(QPointF(512, 292), 36, 16);
    for (int side : { -1, 1 }) {
        QPainterPath flap;
        flap.moveTo(512 + side * 4, 350);
        flap.lineTo(512 + side * 44, 296);
        flap.quadTo(512 + side * 76, 304, 512 + side * 82, 318);
        flap.quadTo(512 + side * 48, 348, 512 + side * 4, 350);
        filled(p, flap, palette::collar, 6);
    }
}

void drawArm(QPainter &p, QPointF shoulder, QPointF elbow, QPointF wrist, int side)
{
    const QPointF along
        = (wrist - elbow) / std::hypot(wrist.x() - elbow.x(), wrist.y() - elbow.y());
    const QPointF hand = wrist + along * 48;
    capsule(p, elbow, wrist, 62, palette::skin);
    capsule(p, shoulder, elbow, 66, palette::skin);
    // Short sleeve over the upper arm.
    const QPointF sleeveEnd = shoulder + (elbow - shoulder) * 0.55;
    capsule(p, shoulder, sleeveEnd, 92, palette::shirt);
    const QPointF n(-along.y(), along.x());
    const QPointF dir
        = (elbow - shoulder) / std::hypot(elbow.x() - shoulder.x(), elbow.y() - shoulder.y());
    const QPointF normal(-dir.y(), dir.x());
    p.setPen(outline(6));
    p.drawLine(sleeveEnd - normal * 44 + dir * 4, sleeveEnd + normal * 44 + dir * 4);
    // Hand: a rounded mitten with a thumb turned toward the body.
    p.save();
    p.translate(hand);
    p.rotate(qRadiansToDegrees(std::atan2(along.y(), along.x())) - 90);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(-40, -42, 80, 92), 36, 36);
    filled(p, palm, palette::skin);
    QPainterPath thumb;
    const double t = -side; // toward the body
    thumb.addEllipse(QPointF(t * 40, -4), 16, 24);
    filled(p, thumb, palette::skin);
    p.setPen(outline(4));
    for (int f = -1; f <= 1; ++f)
        p.drawLine(QPointF(f * 16, 26), QPointF(f * 16, 46));
    p.restore();
    (void)n;
}

} // namespace

QImage renderRig()
{
    QImage img(1024, 1536, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    drawLegs(p);
    drawTorso(p);
    drawNeckAndCollar(p);

    // The shared head design, scaled up; its chin rests on the neck pivot.
    Pose pose = restPose();
    pose.face.mouth = Mouth::Smile;
    pose.face.blush = 0.6;
    p.save();
    p.translate(512, 168);
    p.scale(2.05, 2.05);
    drawHead(p, pose, false);
    p.restore();

    drawArm(p, { 326, 345 }, { 257, 578 }, { 199, 791 }, -1);
    drawArm(p, { 691, 345 }, { 758, 578 }, { 825, 791 }, 1);
    p.end();
    return img;
}

} // namespace art
