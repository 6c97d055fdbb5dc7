// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "companion/companion_geometry.h"
#include "companion/companion_shapes.h"
#include "companion/notch_layout.h"

namespace
{

// The elements of a path, with curve control points, as plain points.
QList<QPointF> points(const QPainterPath &path)
{
    // Each path element, including the control points of curves, converts to a QPointF. That lets
    // tests search for a point without knowing which element holds it.
    QList<QPointF> result;
    for (int i = 0; i < path.elementCount(); ++i)
        result.append(path.elementAt(i));
    return result;
}

} // namespace

TEST(NotchLayoutTest, StartsWithDefaultsAndNotifiesEveryAssignment)
{
    NotchLayout layout;
    EXPECT_EQ(layout.width(), 220);
    EXPECT_EQ(layout.safeTop(), 32);
    EXPECT_EQ(layout.reveal(), 1);
    EXPECT_EQ(layout.stageHeight(), 212);
    EXPECT_EQ(layout.bubbleWidth(), 300);

    // One spy per signal: changed for any assignment, plus the reveal-specific and width-specific
    // signals.
    QSignalSpy any(&layout, &NotchLayout::changed);
    QSignalSpy reveal(&layout, &NotchLayout::revealChanged);
    QSignalSpy width(&layout, &NotchLayout::widthChanged);
    // Setters notify on every call, even when the value is unchanged. That is why setWidth(220),
    // equal to the default, still counts once for width.
    layout.setReveal(1); // unchanged value still notifies
    layout.setReveal(0.5);
    layout.setWidth(220);
    layout.setSafeTop(0);
    layout.setStageHeight(242);
    layout.setBubbleWidth(160);
    EXPECT_EQ(reveal.count(), 2);
    EXPECT_EQ(width.count(), 1);
    // Six assignments give six changed signals, one per call regardless of value.
    EXPECT_EQ(any.count(), 6);
    EXPECT_EQ(layout.reveal(), 0.5);
    // Assigning through the meta-object property system reaches the same setter, so changed fires
    // a seventh time.
    EXPECT_TRUE(layout.setProperty("stageHeight", 280.0));
    EXPECT_EQ(layout.stageHeight(), 280);
    EXPECT_EQ(any.count(), 7);
}

TEST(NotchShapeTest, OutlineHasSquareTopAndFixedCurvedBottomCorners)
{
    // The bottom corners use a fixed radius of 23: 312 - 23 = 289 and 260 - 23 = 237. Elements 3,
    // 4, 7 and 8 are curve control points and are not checked.
    const QPainterPath path = NotchShape::path(QRectF(0, 0, 260, 312));
    // Qt stores a quadratic curve as a cubic; compare end points and the fill instead.
    EXPECT_EQ(path.elementAt(0), QPointF(0, 0));
    EXPECT_EQ(path.elementAt(1), QPointF(260, 0));
    EXPECT_EQ(path.elementAt(2), QPointF(260, 289));
    EXPECT_EQ(path.elementAt(5), QPointF(237, 312));
    EXPECT_EQ(path.elementAt(6), QPointF(23, 312));
    EXPECT_EQ(path.elementAt(9), QPointF(0, 289));
    EXPECT_EQ(path.currentPosition(), QPointF(0, 0));
    EXPECT_TRUE(path.contains(QPointF(1, 1)));
    EXPECT_TRUE(path.contains(QPointF(259, 1)));
    // Point (2, 310) lies in the bottom-left corner outside the curve, so the fill excludes it.
    EXPECT_FALSE(path.contains(QPointF(2, 310))); // cut off by the curve
    EXPECT_TRUE(path.contains(QPointF(130, 311)));

    // The radius does not scale with the rectangle.
    const QPainterPath big = NotchShape::path(QRectF(0, 0, 1000, 1000));
    // On a 1000 x 1000 rectangle the curves still start 23 from the corner, at 977.
    EXPECT_EQ(big.elementAt(2), QPointF(1000, 977));
    EXPECT_EQ(big.elementAt(6), QPointF(23, 1000));
}

TEST(SpeechBubbleShapeTest, TailStaysOnTheStraightLeftEdge)
{
    struct Case {
        double top, height, radius, centre;
    };
    // Each case gives the rectangle's top and height and the expected tail radius and centre.
    // Doubling the height doubles the centre (42 to 84), and a top of 10 shifts the centre by 10
    // (42 to 52). Heights 72 and 78 both give 39.
    for (const Case &c : { Case { 0, 100, 24, 42 }, Case { 0, 200, 24, 84 }, Case { 0, 60, 20, 35 },
             Case { 0, 72, 24, 39 }, Case { 0, 78, 24, 39 }, Case { 10, 100, 24, 52 },
             Case { 0, 30, 10, 25 } }) {
        const auto tail = SpeechBubbleShape::tail(QRectF(0, c.top, 300, c.height));
        EXPECT_DOUBLE_EQ(tail.radius, c.radius) << c.height;
        EXPECT_NEAR(tail.centre, c.centre, 1e-9) << c.height;
    }
}

TEST(SpeechBubbleShapeTest, OutlineRunsThroughTheTailTip)
{
    const QRectF rect(0, 0, 300, 100);
    const QPainterPath path = SpeechBubbleShape::path(rect);
    const QList<QPointF> p = points(path);
    // The outline starts on the top edge at x 44. That is the 24 corner radius measured from the
    // body's left edge at x 20, where the tail's base sits.
    EXPECT_EQ(p.first(), QPointF(44, 0));
    // The tail's base spans y 27 to 57, 15 each side of the tip at (0, 42). The point (10, 80)
    // below the tail lies outside the body's left edge and outside the fill.
    EXPECT_TRUE(p.contains(QPointF(20, 57))); // base of the tail, below
    EXPECT_TRUE(p.contains(QPointF(0, 42))); // tip
    EXPECT_TRUE(p.contains(QPointF(20, 27))); // base of the tail, above
    EXPECT_TRUE(path.contains(QPointF(4, 42)));
    EXPECT_FALSE(path.contains(QPointF(10, 80)));
    EXPECT_TRUE(path.contains(QPointF(150, 50)));
}

TEST(CompanionGeometryTest, SlidesFollowReveal)
{
    using namespace CompanionGeometry;
    // The arguments are safe top, stage height, reveal and reduce-motion. The hidden stage is
    // lifted by the full 32 + 212 = 244 and slides down in proportion to reveal, so half reveal
    // gives -122. With reduce motion it never moves.
    EXPECT_DOUBLE_EQ(stageSlide(32, 212, 0, false), -244);
    EXPECT_DOUBLE_EQ(stageSlide(32, 212, 0.5, false), -122);
    EXPECT_DOUBLE_EQ(stageSlide(32, 212, 1, false), 0);
    EXPECT_DOUBLE_EQ(stageSlide(32, 212, 0, true), 0);
    // The bubble only drops 10 pixels into place, 5 at half reveal, and stays put with reduce
    // motion.
    EXPECT_DOUBLE_EQ(bubbleSlide(0, false), -10);
    EXPECT_DOUBLE_EQ(bubbleSlide(0.5, false), -5);
    EXPECT_DOUBLE_EQ(bubbleSlide(0, true), 0);
}

TEST(CompanionGeometryTest, StageContentSizes)
{
    using namespace CompanionGeometry;
    EXPECT_EQ(stageFrame(220, 32, 212), QRectF(0, 0, 220, 244));
    // The companion is 196 square at the safe top, inset 12 on each side of the 220-wide stage.
    EXPECT_EQ(companionFrame(StageContent::Visit, 220, 32, 212), QRectF(12, 32, 196, 196));
    // A focus visit reserves a 38-high timer row at the safe top and shrinks the companion by that
    // much: y 32 + 38 = 70 and height 196 - 38 = 158. A running focus timer moves both down a
    // further 8.
    EXPECT_EQ(companionFrame(StageContent::FocusVisit, 220, 32, 212), QRectF(12, 70, 196, 158));
    EXPECT_EQ(timerRow(StageContent::FocusVisit, 220, 32), QRectF(0, 32, 220, 38));
    EXPECT_EQ(companionFrame(StageContent::FocusTimer, 220, 32, 212), QRectF(12, 78, 196, 158));
    EXPECT_EQ(timerRow(StageContent::FocusTimer, 220, 32), QRectF(0, 40, 220, 38));
    EXPECT_TRUE(timerRow(StageContent::Visit, 220, 32).isNull());
}

TEST(CompanionGeometryTest, BubbleRowsAndButtons)
{
    using namespace CompanionGeometry;
    const BubbleLayout both = bubbleLayout(300, 40, 16, true);
    // With a 40-high message, 16-pixel gap and two buttons: the message starts at x 42 and stops
    // 12 before the 24-wide close button at 256. The hairline sits at 21 + 40 + 16 = 77, and
    // buttons start 16 below it at 94, each (238 - 10) / 2 = 114 wide. The height is 94 + 36 + 21
    // = 151.
    EXPECT_EQ(both.message, QRectF(42, 21, 202, 40));
    EXPECT_EQ(both.close, QRectF(256, 21, 24, 24));
    EXPECT_EQ(both.hairline, QRectF(42, 77, 238, 1));
    EXPECT_EQ(both.okay, QRectF(42, 94, 114, 36));
    EXPECT_EQ(both.later, QRectF(166, 94, 114, 36));
    EXPECT_DOUBLE_EQ(both.height, 151);

    // Empty message: the close button still holds the row; one button fills the row.
    const BubbleLayout one = bubbleLayout(300, 0, 16, false);
    // With an empty message the row keeps the close button's 24 height, so the hairline sits at 21
    // + 24 + 16. A single button takes the full 238 width.
    EXPECT_EQ(one.hairline.top(), 21 + 24 + 16);
    EXPECT_EQ(one.okay.width(), 238);
    EXPECT_TRUE(one.later.isNull());
}
