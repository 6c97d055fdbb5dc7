// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainterPath>
#include <QtMath>

#include <cmath>

#include "character.h"

namespace art
{

namespace
{

// Builds the outline pen that shape uses: palette::outline at width w, 3.0 by default. Round joins
// and caps keep path corners and the ends of open paths soft instead of mitred or squared.
QPen line(double w = 3.0)
{
    QPen pen(palette::outline, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Fills path with fill, then outlines it with line(w). A width of zero or less turns the pen off
// so only the fill shows, which the card's bars use. The pen and brush stay set on p afterwards,
// so any later direct draw call must set its own.
void shape(QPainter &p, const QPainterPath &path, const QColor &fill, double w = 3.0)
{
    p.setPen(w > 0 ? line(w) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Returns a rounded rectangle with its top-left corner at (x, y) and radius r on both axes. For
// example, rounded(-15, -26, 30, 52, 6) spans x from -15 to 15 and y from -26 to 26, so it is
// centred on the origin.
QPainterPath rounded(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// Returns an ellipse centred at (cx, cy) with radii rx and ry, so its full size is 2·rx by 2·ry.
QPainterPath oval(double cx, double cy, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// Draws path as an unfilled line of colour c and width w. Callers often call it twice on the same
// path, wide in palette::outline first and narrower in a colour second. This leaves a dark border
// of (outer − inner)/2 on each side; for example, widths 9 and 5 give 2 units per side.
void stroke(QPainter &p, const QPainterPath &path, const QColor &c, double w)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Named fills shared by several props, built once at namespace scope.
const QColor kGold { 0xff, 0xc2, 0x3c };
const QColor kGoldShade { 0xe0, 0x98, 0x1c };
const QColor kCoral { 0xf2, 0x6b, 0x5b };
const QColor kSky { 0x5b, 0xa8, 0xf2 };
const QColor kPaper { 0xff, 0xfd, 0xf6 };
const QColor kGreen { 0x5c, 0xb8, 0x5c };
const QColor kLeaf { 0x3f, 0x9a, 0x4a };
const QColor kPurple { 0x8e, 0x6c, 0xe0 };
const QColor kBrown { 0xa8, 0x6a, 0x3c };
const QColor kGrey { 0x6f, 0x78, 0x88 };

// Draws five round petals of radius 0.55·r whose centres sit 0.7·r from c, 72° apart. They start
// at -90°, which points straight up because Qt's y axis grows downward. With r = 10, each petal
// has radius 5.5 and sits 7 units out.
void flower(QPainter &p, QPointF c, double r, const QColor &petal)
{
    for (int i = 0; i < 5; ++i) {
        const double a = qDegreesToRadians(72.0 * i - 90);
        shape(p,
            oval(c.x() + std::cos(a) * r * 0.7, c.y() + std::sin(a) * r * 0.7, r * 0.55, r * 0.55),
            petal, 2.2);
    }
    // The centre disc of radius 0.38·r is drawn after the petals so it covers their inner edges.
    shape(p, oval(c.x(), c.y(), r * 0.38, r * 0.38), QColor(0xe8, 0x7a, 0x1c), 2.0);
}

} // namespace

// Draws the single prop named by prop.kind in a local frame with its origin at prop.at, rotated by
// prop.angle degrees. Negative y points up in this frame. prop.param has a different meaning for
// each kind. A kind that matches no branch draws nothing. The outer save/restore keeps the
// transform, pen, brush and render hint from leaking to the caller.
void drawProp(QPainter &p, const Prop &prop)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Translating before rotating makes the prop turn about prop.at rather than about the canvas
    // origin.
    p.translate(prop.at);
    p.rotate(prop.angle);
    const QString &k = prop.kind;
    // Kinds are matched by exact string comparison, so case and spelling must match.
    if (k == "coconut") {
        // A green coconut, its top cut, with a striped straw.
        shape(p, oval(0, 0, 27, 25), QColor(0x6d, 0xb8, 0x4a));
        // The highlight is drawn with no pen, so it has no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8f, 0xd0, 0x62));
        p.drawEllipse(QPointF(-9, -8), 9, 6);
        shape(p, oval(2, -21, 14, 5), QColor(0xf6, 0xf0, 0xd8), 2.6);
        // The straw rises from the cut top and then bends right, coral over a dark outline.
        QPainterPath straw;
        straw.moveTo(4, -20);
        straw.lineTo(14, -52);
        straw.lineTo(26, -58);
        stroke(p, straw, palette::outline, 9);
        stroke(p, straw, kCoral, 5);
    } else if (k == "cup") {
        // A glass of tea: handle, cup, saucer, one curl of steam resting on the rim.
        QPainterPath handle;
        // The handle is drawn before the cup, so the cup body hides its left half and only a loop
        // shows on the right.
        handle.addEllipse(QPointF(20, -4), 9, 9);
        stroke(p, handle, palette::outline, 8);
        stroke(p, handle, palette::white, 3.5);
        QPainterPath cup;
        cup.moveTo(-20, -18);
        cup.lineTo(20, -18);
        cup.cubicTo(20, 4, 12, 12, 0, 12);
        cup.cubicTo(-12, 12, -20, 4, -20, -18);
        shape(p, cup, palette::white);
        // This is the surface of the tea at the rim, y = -18.
        shape(p, oval(0, -18, 20, 4.5), QColor(0xb9, 0x72, 0x3a), 2.6);
        p.setPen(Qt::NoPen);
        p.setBrush(kCoral);
        // An unoutlined coral band across the cup body.
        p.drawRect(QRectF(-18, -6, 36, 5));
        shape(p, rounded(-28, 10, 56, 8, 4), palette::white, 2.6);
        // Steam appears only for a positive param. Its tip rises 6 units per unit of param, so
        // param 1 puts it at y = -52 instead of -46.
        if (prop.param > 0) {
            QPainterPath steam;
            steam.moveTo(-4, -20);
            steam.cubicTo(-14, -30, 6, -36, -4, -46 - 6 * prop.param);
            stroke(p, steam, palette::outline, 8);
            stroke(p, steam, palette::white, 3.5);
        }
    } else if (k == "phone") {
        // The screen is inset 4 units from the body, and the dot and two bars are drawn on it
        // without outlines.
        shape(p, rounded(-15, -26, 30, 52, 6), QColor(0x3b, 0x3f, 0x52));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9f, 0xe3, 0xd8));
        p.drawRoundedRect(QRectF(-11, -21, 22, 40), 3, 3);
        p.setBrush(kCoral);
        p.drawEllipse(QPointF(0, -6), 6, 6);
        p.setBrush(palette::white);
        p.drawRoundedRect(QRectF(-8, 6, 16, 4), 2, 2);
        p.drawRoundedRect(QRectF(-8, 12, 11, 4), 2, 2);
    } else if (k == "clipboard") {
        shape(p, rounded(-28, -36, 56, 72, 6), kBrown);
        shape(p, rounded(-22, -28, 44, 60, 3), kPaper, 2.4);
        shape(p, rounded(-10, -42, 20, 11, 3), kGrey, 2.4);
        // Truncating param to int gives the number of ticked rows. For example, 2.7 ticks two
        // rows, zero or a negative value ticks none, and 3 or more ticks all three.
        const int ticks = int(prop.param);
        for (int i = 0; i < 3; ++i) {
            // The rows sit at y = -14, 2 and 18, each with a box on the left and a grey line on
            // the right.
            const double y = -14 + i * 16;
            shape(p, rounded(-17, y - 5, 10, 10, 2), palette::white, 2.0);
            QPainterPath row;
            row.moveTo(-2, y);
            row.lineTo(15, y);
            stroke(p, row, QColor(0xb0, 0xb6, 0xc2), 3);
            if (i < ticks) {
                QPainterPath tick;
                tick.moveTo(-17, y - 1);
                tick.lineTo(-12, y + 4);
                tick.lineTo(-4, y - 9);
                stroke(p, tick, QColor(0x2e, 0xa0, 0x4f), 4);
            }
        }
    } else if (k == "trophy") {
        // The scale comes after the rotation, so the whole trophy grows 30% about prop.at, line
        // widths included.
        p.scale(1.3, 1.3);
        QPainterPath handles;
        handles.addEllipse(QPointF(-20, -16), 10, 11);
        handles.addEllipse(QPointF(20, -16), 10, 11);
        stroke(p, handles, palette::outline, 9);
        stroke(p, handles, kGold, 4.5);
        QPainterPath cup;
        cup.moveTo(-22, -32);
        cup.lineTo(22, -32);
        cup.cubicTo(22, -4, 12, 6, 0, 6);
        cup.cubicTo(-12, 6, -22, -4, -22, -32);
        shape(p, cup, kGold);
        shape(p, rounded(-5, 4, 10, 14, 2), kGoldShade, 2.6);
        shape(p, rounded(-16, 16, 32, 10, 3), kGoldShade, 2.6);
        QPainterPath star;
        // Ten points alternate between radius 8 and radius 3.5, 36° apart from the top. This makes
        // a five-pointed star centred at (0, -15) on the cup.
        for (int i = 0; i < 10; ++i) {
            const double a = qDegreesToRadians(36.0 * i - 90);
            const double r = (i % 2) ? 3.5 : 8;
            const QPointF pt(std::cos(a) * r, -15 + std::sin(a) * r);
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        shape(p, star, palette::white, 1.6);
    } else if (k == "flag") {
        QPainterPath pole;
        pole.moveTo(0, 30);
        pole.lineTo(0, -64);
        stroke(p, pole, palette::outline, 8);
        stroke(p, pole, kBrown, 4);
        // wave pushes the top-edge controls and the bottom-edge controls in opposite directions
        // and moves the free corners down by 4 per unit. With wave 1, the free end spans y -56 to
        // -26.
        const double wave = prop.param;
        QPainterPath cloth;
        cloth.moveTo(2, -62);
        cloth.cubicTo(18, -70 + 6 * wave, 30, -54 - 6 * wave, 48, -60 + 4 * wave);
        cloth.lineTo(46, -30 + 4 * wave);
        cloth.cubicTo(30, -24 - 6 * wave, 18, -40 + 6 * wave, 2, -32);
        cloth.closeSubpath();
        shape(p, cloth, kCoral);
        QPainterPath star;
        // A gold disc serves as the emblem on the cloth.
        star.addEllipse(QPointF(22, -46), 5, 5);
        shape(p, star, kGold, 2.0);
    } else if (k == "rocket") {
        // The flame is drawn first so the body covers its top. Its tip sits at y = 44 + 10·param,
        // so param 0.5 gives 49.
        QPainterPath flame;
        flame.moveTo(-8, 26);
        flame.quadTo(0, 44 + 10 * prop.param, 8, 26);
        shape(p, flame, QColor(0xff, 0x9f, 0x2e), 2.6);
        // The fins are mirrored by side = -1 and 1 and drawn before the body, which overlaps their
        // inner edges.
        for (int side : { -1, 1 }) {
            QPainterPath fin;
            fin.moveTo(side * 10, 6);
            fin.lineTo(side * 22, 26);
            fin.lineTo(side * 8, 22);
            fin.closeSubpath();
            shape(p, fin, kCoral, 2.6);
        }
        QPainterPath body;
        body.moveTo(0, -40);
        body.cubicTo(16, -26, 14, 10, 10, 26);
        body.lineTo(-10, 26);
        body.cubicTo(-14, 10, -16, -26, 0, -40);
        shape(p, body, palette::white);
        shape(p, oval(0, -8, 6.5, 6.5), kSky, 2.6);
        // The nose cap runs from the tip at y = -40 down to y = -24 and is painted over the body's
        // top.
        QPainterPath nose;
        nose.moveTo(0, -40);
        nose.cubicTo(8, -33, 10, -28, 11, -24);
        nose.lineTo(-11, -24);
        nose.cubicTo(-10, -28, -8, -33, 0, -40);
        shape(p, nose, kCoral, 2.6);
    } else if (k == "plane") {
        QPainterPath wing;
        wing.moveTo(-34, 0);
        wing.lineTo(36, -12);
        wing.lineTo(-18, 14);
        wing.closeSubpath();
        shape(p, wing, kPaper);
        // The fold shares the wing's first two points and is drawn on top in a lighter fill,
        // suggesting the crease.
        QPainterPath fold;
        fold.moveTo(-34, 0);
        fold.lineTo(36, -12);
        fold.lineTo(-10, 4);
        fold.closeSubpath();
        shape(p, fold, QColor(0xd8, 0xe8, 0xf8), 2.4);
    } else if (k == "camera") {
        shape(p, rounded(-30, -20, 60, 40, 8), QColor(0x3b, 0x3f, 0x52));
        shape(p, rounded(-14, -28, 22, 10, 3), QColor(0x3b, 0x3f, 0x52), 2.6);
        shape(p, oval(0, 0, 15, 15), QColor(0xc7, 0xcd, 0xd8));
        shape(p, oval(0, 0, 9, 9), kSky, 2.6);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::white);
        p.drawEllipse(QPointF(-3, -3), 3, 3);
        // A positive param turns the button kGold and adds the flash burst; otherwise the button
        // is kCoral.
        p.setBrush(prop.param > 0 ? kGold : kCoral);
        p.drawEllipse(QPointF(22, -12), 3.5, 3.5);
        if (prop.param > 0) {
            QPainterPath flash;
            // Eight points alternate between radius 16 and radius 6, 45° apart, around (22, -26)
            // above the button.
            for (int i = 0; i < 8; ++i) {
                const double a = qDegreesToRadians(45.0 * i);
                const double r = (i % 2) ? 6 : 16;
                const QPointF pt(22 + std::cos(a) * r, -26 + std::sin(a) * r);
                if (i == 0)
                    flash.moveTo(pt);
                else
                    flash.lineTo(pt);
            }
            flash.closeSubpath();
            shape(p, flash, kGold, 2.2);
        }
    } else if (k == "popcorn") {
        // Seven kernels are spaced 6.7 apart from x = -20. (i·7) % 3 cycles 0, 1, 2, 0, 1, 2, 0,
        // giving y values -30, -34, -38 and so on. They come before the tub, so its rim hides
        // their lower parts.
        for (int i = 0; i < 7; ++i)
            shape(p, oval(-20 + i * 6.7, -30 - ((i * 7) % 3) * 4, 9, 8), QColor(0xff, 0xf6, 0xd6),
                2.4);
        QPainterPath tub;
        tub.moveTo(-26, -28);
        tub.lineTo(26, -28);
        tub.lineTo(18, 24);
        tub.lineTo(-18, 24);
        tub.closeSubpath();
        shape(p, tub, palette::white);
        // The clip keeps the stripes inside the tub, and this save/restore removes that clip
        // before the outline is drawn.
        p.save();
        p.setClipPath(tub, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(kCoral);
        // i = -2, 0 and 2 give three 7-wide stripes centred at x = -13, 0 and 13.
        for (int i = -2; i <= 2; i += 2)
            p.drawRect(QRectF(i * 6.5 - 3.5, -30, 7, 60));
        p.restore();
        // The outline is redrawn because the stripes painted over the one shape drew.
        p.setPen(line());
        p.setBrush(Qt::NoBrush);
        p.drawPath(tub);
    } else if (k == "kernel") {
        // A lone kernel, 14 by 12.
        shape(p, oval(0, 0, 7, 6), QColor(0xff, 0xf6, 0xd6), 2.4);
    } else if (k == "tissue") {
        shape(p, rounded(-28, -14, 56, 30, 5), QColor(0x9f, 0xd8, 0xf0));
        p.setPen(Qt::NoPen);
        p.setBrush(palette::white);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(-14 + i * 14, 2), 4, 4);
        QPainterPath sheet;
        sheet.moveTo(-10, -12);
        // The tissue's two tips rise 6 units per unit of param.
        sheet.cubicTo(-16, -30, -2, -34, -6, -48 - 6 * prop.param);
        sheet.cubicTo(4, -42, 14, -44, 16, -50 - 6 * prop.param);
        sheet.cubicTo(12, -32, 18, -24, 10, -12);
        sheet.closeSubpath();
        shape(p, sheet, palette::white, 2.6);
    } else if (k == "lifebuoy") {
        // Two concentric circles in one path. Under QPainterPath's default odd-even fill, the
        // inner circle becomes a hole.
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), 34, 34);
        ring.addEllipse(QPointF(0, 0), 16, 16);
        shape(p, ring, palette::white);
        p.save();
        p.setClipPath(ring, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(kCoral);
        // Four 30×18 rectangles start 10 units from the centre at 45°, 135°, 225° and 315°.
        // Clipped to the ring, they show as four coral segments. The inner save/restore stops the
        // rotations from adding up.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.rotate(45 + 90 * i);
            p.drawRect(QRectF(10, -9, 30, 18));
            p.restore();
        }
        p.restore();
        // The outline is redrawn over the stripes, as for the popcorn tub.
        p.setPen(line());
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    } else if (k == "watch") {
        shape(p, rounded(-7, -13, 14, 26, 4), QColor(0x3b, 0x3f, 0x52), 2.4);
        shape(p, oval(0, 0, 9, 9), palette::white, 2.6);
        // The hands run from twelve o'clock to the centre and then out toward the lower right.
        QPainterPath hands;
        hands.moveTo(0, -6);
        hands.lineTo(0, 0);
        hands.lineTo(4, 2);
        stroke(p, hands, palette::outline, 1.8);
    } else if (k == "notepad") {
        shape(p, rounded(-24, -32, 48, 62, 4), QColor(0xff, 0xe9, 0x8a));
        for (int i = 0; i < 4; ++i) {
            QPainterPath row;
            row.moveTo(-16, -14 + i * 11);
            // The last row ends at x = 2 instead of 16, so it reads as a shorter final line.
            row.lineTo(i == 3 ? 2 : 16, -14 + i * 11);
            stroke(p, row, QColor(0xc9, 0xa8, 0x3c), 2.4);
        }
        // Five binding rings sit along the top edge at x = -16, -8, 0, 8 and 16.
        for (int i = 0; i < 5; ++i)
            shape(p, oval(-16 + i * 8, -32, 2.6, 4.5), kGrey, 1.6);
    } else if (k == "pencil") {
        // The body narrows to a point at y = 26, and the coral cap covers y -30 to -23 at the top.
        QPainterPath body;
        body.moveTo(-4, -24);
        body.lineTo(4, -24);
        body.lineTo(4, 16);
        body.lineTo(0, 26);
        body.lineTo(-4, 16);
        body.closeSubpath();
        shape(p, body, kGold, 2.4);
        shape(p, rounded(-4, -30, 8, 7, 2), kCoral, 2.4);
    } else if (k == "laptop") {
        // Seen from behind: the lid faces the character, the apple-free logo is a leaf.
        shape(p, rounded(-46, -34, 92, 58, 6), QColor(0xc7, 0xcd, 0xd8));
        QPainterPath leaf;
        leaf.moveTo(0, -14);
        leaf.cubicTo(10, -14, 10, 0, 0, 4);
        leaf.cubicTo(-10, 0, -10, -14, 0, -14);
        shape(p, leaf, kGreen, 2.2);
        // The base is drawn after the lid and is wider, at 108 against 92.
        shape(p, rounded(-54, 22, 108, 10, 4), QColor(0xa9, 0xb1, 0xbf));
    } else if (k == "book") {
        QPainterPath cover;
        cover.moveTo(-40, -24);
        cover.quadTo(-20, -30, 0, -24);
        cover.quadTo(20, -30, 40, -24);
        cover.lineTo(40, 22);
        cover.quadTo(20, 16, 0, 22);
        cover.quadTo(-20, 16, -40, 22);
        cover.closeSubpath();
        shape(p, cover, kPurple);
        // Both pages are mirrored subpaths of one path, so a single shape call fills and outlines
        // them together.
        QPainterPath pages;
        pages.moveTo(-36, -22);
        pages.quadTo(-18, -27, 0, -21);
        pages.lineTo(0, 18);
        pages.quadTo(-18, 12, -36, 17);
        pages.closeSubpath();
        pages.moveTo(36, -22);
        pages.quadTo(18, -27, 0, -21);
        pages.lineTo(0, 18);
        pages.quadTo(18, 12, 36, 17);
        pages.closeSubpath();
        shape(p, pages, kPaper, 2.4);
        // Each pass draws one slightly sloped text line on each page, at y steps of 9.
        for (int i = 0; i < 3; ++i) {
            QPainterPath row;
            row.moveTo(-28, -10 + i * 9);
            row.lineTo(-8, -12 + i * 9);
            row.moveTo(8, -12 + i * 9);
            row.lineTo(28, -10 + i * 9);
            stroke(p, row, QColor(0xb0, 0xb6, 0xc2), 2.2);
        }
    } else if (k == "chart") {
        shape(p, rounded(-34, -28, 68, 50, 5), palette::white);
        // Each bar height is scaled by 0.6 + 0.4·param and grows upward from the baseline y = 14.
        // For example, param 0.5 gives a factor of 0.8, so the third bar is 22.4 tall with its top
        // at -8.4.
        const double h[] = { 12, 20, 28 };
        const QColor c[] = { kSky, kGreen, kCoral };
        for (int i = 0; i < 3; ++i)
            shape(p,
                rounded(-22 + i * 16, 14 - h[i] * (0.6 + 0.4 * prop.param), 11,
                    h[i] * (0.6 + 0.4 * prop.param), 2),
                c[i], 2.2);
        QPainterPath arrow;
        arrow.moveTo(-24, 0);
        arrow.lineTo(-4, -10);
        arrow.lineTo(8, -4);
        arrow.lineTo(24, -20);
        stroke(p, arrow, palette::outline, 3);
    } else if (k == "garland") {
        // A marigold garland held up between two hands: param is the sag.
        const double span = prop.param;
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            const double x = -span / 2 + span * t;
            const double y = 26 * std::sin(M_PI * t);
            flower(p, QPointF(x, y), 10, (i % 2) ? QColor(0xff, 0x9f, 0x1c) : kGold);
        }
    } else if (k == "konna") {
        // Golden shower blossoms: hanging clusters of small yellow flowers on a twig.
        QPainterPath twig;
        // The twig comes first, then the leaves, then the flowers, so the blossoms sit on top.
        twig.moveTo(0, 22);
        twig.quadTo(-4, -10, 4, -30);
        stroke(p, twig, palette::outline, 7);
        stroke(p, twig, kBrown, 3.5);
        for (int side : { -1, 1 }) {
            QPainterPath leaf;
            leaf.moveTo(0, -4);
            leaf.quadTo(side * 14, -16, side * 26, -8);
            leaf.quadTo(side * 14, 0, 0, -4);
            shape(p, leaf, kLeaf, 2.2);
        }
        // Nine fixed centres for the blossom clusters above the leaves.
        const QPointF spots[] = { { -10, -30 }, { 10, -34 }, { 0, -44 }, { -16, -44 }, { 16, -48 },
            { -6, -58 }, { 8, -62 }, { -12, -20 }, { 14, -22 } };
        for (const auto &s : spots)
            flower(p, s, 8, QColor(0xff, 0xd2, 0x1f));
    } else if (k == "maraca") {
        QPainterPath handle;
        handle.moveTo(0, 6);
        handle.lineTo(0, 30);
        // The handle is drawn first so the head covers its top end.
        stroke(p, handle, palette::outline, 11);
        stroke(p, handle, kBrown, 6);
        // A positive param swaps the head and band colours between kCoral and kGold.
        shape(p, oval(0, -12, 18, 22), prop.param > 0 ? kCoral : kGold);
        QPainterPath band;
        band.moveTo(-17, -8);
        band.quadTo(0, -2, 17, -8);
        stroke(p, band, prop.param > 0 ? kGold : kCoral, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::white);
        p.drawEllipse(QPointF(-7, -22), 4, 6);
    } else if (k == "colourbowl") {
        QPainterPath bowl;
        bowl.moveTo(-30, -6);
        bowl.lineTo(30, -6);
        bowl.cubicTo(28, 14, 16, 20, 0, 20);
        bowl.cubicTo(-16, 20, -28, 14, -30, -6);
        const QColor heap[] = { QColor(0xec, 0x4f, 0x9b), kGold, QColor(0x4f, 0x9d, 0xf0), kGreen };
        // The heaps are drawn before the bowl so its rim hides their lower halves.
        for (int i = 0; i < 4; ++i)
            shape(p, oval(-20 + i * 13.5, -8, 9, 8), heap[i], 2.2);
        shape(p, bowl, QColor(0xd9, 0x8a, 0x52));
    } else if (k == "puff") {
        // A cloud of colour powder leaving an open hand; param 0..2 grows it.
        const double g = 1 + 0.25 * prop.param;
        QPainterPath puff;
        puff.addEllipse(QPointF(0, 0), 16 * g, 13 * g);
        puff.addEllipse(QPointF(16 * g, -12 * g), 13 * g, 11 * g);
        puff.addEllipse(QPointF(-12 * g, -14 * g), 11 * g, 10 * g);
        // simplified() merges the three overlapping ellipses into one outline, so no stroke is
        // drawn where they overlap.
        puff = puff.simplified();
        shape(p, puff, QColor(0xec, 0x4f, 0x9b), 2.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xc1, 0x2e));
        p.drawEllipse(QPointF(14 * g, -12 * g), 6 * g, 5 * g);
        p.setBrush(QColor(0x4f, 0x9d, 0xf0));
        p.drawEllipse(QPointF(-10 * g, -12 * g), 5 * g, 4 * g);
    } else if (k == "heart") {
        // Scaling by 1 + 0.18·param grows the heart and its outline width together; param 1 makes
        // it 18% larger.
        const double s = 1 + 0.18 * prop.param;
        p.scale(s, s);
        QPainterPath heart;
        heart.moveTo(0, 14);
        heart.cubicTo(-26, -2, -18, -26, 0, -12);
        heart.cubicTo(18, -26, 26, -2, 0, 14);
        shape(p, heart, QColor(0xf2, 0x4b, 0x6a));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xb3, 0xc0));
        p.drawEllipse(QPointF(-8, -8), 4, 3);
    } else if (k == "blaster") {
        // A chunky toy popper: round body, short barrel, bright colours.
        shape(p, rounded(-8, 0, 16, 26, 5), kGold);
        shape(p, rounded(-22, -16, 60, 22, 10), kSky);
        shape(p, rounded(34, -14, 14, 18, 4), kCoral);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::white);
        p.drawEllipse(QPointF(-8, -9), 4, 3);
        if (prop.param > 0) {
            // The pop: a bright star burst fixed to the muzzle, with confetti on it.
            const double r = 14 + 10 * prop.param;
            QPainterPath burst;
            for (int i = 0; i < 16; ++i) {
                const double a = qDegreesToRadians(22.5 * i);
                const double rr = (i % 2) ? r * 0.5 : r;
                const QPointF pt(48 + r * 0.55 + std::cos(a) * rr, -5 + std::sin(a) * rr);
                if (i == 0)
                    burst.moveTo(pt);
                else
                    burst.lineTo(pt);
            }
            burst.closeSubpath();
            shape(p, burst, QColor(0xff, 0xe0, 0x5c), 2.4);
            // Four confetti squares sit 7 apart around the burst centre, alternating up and down
            // by 6.
            const QColor bits[] = { kCoral, kSky, kGreen, kPurple };
            for (int i = 0; i < 4; ++i)
                shape(p, rounded(44 + r * 0.55 + (i - 1.5) * 7, -9 + (i % 2) * 6, 5, 5, 1), bits[i],
                    1.4);
        }
    } else if (k == "pointer") {
        QPainterPath stick;
        stick.moveTo(0, 0);
        // The stick runs upward from the origin with length param; zero gives a zero-length
        // stroke.
        stick.lineTo(0, -prop.param);
        stroke(p, stick, palette::outline, 7);
        stroke(p, stick, kBrown, 3);
    } else if (k == "card") {
        // The edge of a light card the character leans on or holds.
        shape(p, rounded(-120, 0, 240, 90, 18), palette::white);
        // A positive param adds a bar whose filled part is always 110 of the 180-unit track,
        // whatever param's size.
        if (prop.param > 0) {
            shape(p, rounded(-90, 22, 180, 12, 6), QColor(0xee, 0xe6, 0xd8), 0);
            shape(p, rounded(-90, 22, 110, 12, 6), QColor(0xff, 0xa8, 0x4c), 0);
        }
    } else if (k == "bowlspoon") {
        // A steaming plate for dinner.
        shape(p, oval(0, 0, 34, 10), palette::white);
        shape(p, oval(0, -4, 22, 9), QColor(0xc9, 0x7a, 0x3c), 2.4);
        shape(p, oval(-8, -8, 7, 4), QColor(0xf0, 0xd8, 0x9c), 2.0);
    }
    // This matches the save at the start, restoring the caller's painter state.
    p.restore();
}

} // namespace art
