// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "shell/panel_placement.h"

using PanelGeometry::place;

namespace
{

// A built-in display with a camera housing between two menu-bar areas.
ScreenInfo builtIn(double x, double gap, bool primary = false)
{
    const double width = 1512;
    const double middle = x + width / 2;
    ScreenInfo screen;
    screen.frame = QRectF(x, 0, width, 982);
    screen.safeTop = 32;
    screen.auxiliaryTopLeft = QRectF(x, 0, middle - gap / 2 - x, 32);
    screen.auxiliaryTopRight = QRectF(middle + gap / 2, 0, x + width - (middle + gap / 2), 32);
    screen.primary = primary;
    return screen;
}

ScreenInfo plain(QRectF frame, bool primary = true)
{
    ScreenInfo screen;
    screen.frame = frame;
    screen.primary = primary;
    return screen;
}

PanelContent visit(double width, const QString &text = "Time for water.", bool focusKind = false)
{
    PanelContent content;
    content.hasVisit = true;
    content.reactionWidth = width;
    content.focusKind = focusKind;
    content.text = text;
    return content;
}

// Every line of text is 20 high at any width.
const PanelGeometry::TextHeight kOneLine = [](const QString &, double) { return 20.0; };

} // namespace

TEST(PanelPlacement, GoesOnTheFirstScreenWithAHousingElseTheMainOne)
{
    const ScreenInfo external = plain(QRectF(0, 0, 1920, 1080));
    {
        const auto p = place({ external }, visit(260), kOneLine);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->frame.topLeft(), QPointF(960 - 130, 0));
        EXPECT_EQ(p->safeTop, 0);
        EXPECT_EQ(p->width, 260);
        EXPECT_EQ(p->frame.height(), 242 + 32);
    }
    {
        // The built-in display is not the main one and still gets the panel.
        const auto p = place({ external, builtIn(1920, 200) }, visit(260), kOneLine);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->frame.center().x() - p->bubbleWidth / 2 - 8, 1920 + 756);
        EXPECT_EQ(p->frame.top(), 0);
        EXPECT_EQ(p->safeTop, 32);
        EXPECT_EQ(p->frame.height(), 32 + 242 + 32);
    }
    EXPECT_FALSE(place({}, visit(260), kOneLine));
    EXPECT_FALSE(place({ plain(QRectF(0, 0, 800, 600), false) }, visit(260), kOneLine));
}

TEST(PanelPlacement, AWideHousingGapWidensTheStageAroundItsMiddle)
{
    struct Case {
        double gap, reactionWidth, width;
    } cases[] = { { 300, 260, 312 }, { 200, 260, 260 }, { 248, 260, 260 }, { 250, 260, 262 } };
    for (const Case &c : cases) {
        const auto p = place({ builtIn(0, c.gap) }, visit(c.reactionWidth), kOneLine);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, c.width) << c.gap;
        EXPECT_EQ(p->frame.left(), 756 - c.width / 2) << c.gap;
    }
}

TEST(PanelPlacement, TheBubbleKeepsAReadableWidthAndThePanelStaysOnScreen)
{
    // A stage of width W centred on a screen of width S ends S/2 - W/2 from its right
    // edge. Where that leaves less than the readable 300, the panel moves left.
    struct Case {
        double screenWidth, stage, bubble, left;
    } cases[] = {
        { 1460, 260, 360, 600 }, // room enough: centred
        { 1000, 260, 350, 370 }, { 640, 260, 300, 64 }, // a 640 × 480 screen
        { 640, 320, 300, 4 }, // the widest stage
        { 460, 260, 184, 0 }, // too narrow for a readable bubble: as wide as fits
        { 400, 260, 160, 0 }, // never below 160
    };
    for (const Case &c : cases) {
        const auto p = place({ plain(QRectF(0, 0, c.screenWidth, 900)) }, visit(c.stage), kOneLine);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->bubbleWidth, c.bubble) << c.screenWidth;
        EXPECT_EQ(p->frame.width(), c.stage + c.bubble + 16) << c.screenWidth;
        EXPECT_EQ(p->frame.left(), c.left) << c.screenWidth;
        if (c.bubble >= 184) {
            EXPECT_LE(p->frame.right(), c.screenWidth) << c.screenWidth;
        }
    }
}

TEST(PanelPlacement, StageHeightAndWidthFollowWhatIsShown)
{
    ScreenInfo notched = builtIn(0, 0); // housing inset without side areas
    notched.auxiliaryTopLeft.reset();
    notched.auxiliaryTopRight.reset();

    PanelContent timer;
    timer.focusSession = true;
    auto p = place({ notched }, timer, kOneLine);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frame.size(), QSizeF(320, 344)); // no bubble
    EXPECT_EQ(p->stageHeight, 280);

    p = place({ notched }, PanelContent {}, kOneLine);
    EXPECT_EQ(p->width, 260);

    p = place({ notched }, visit(300, "Focus done.", true), kOneLine);
    EXPECT_EQ(p->stageHeight, 280);
    p = place({ notched }, visit(300, "Water."), kOneLine);
    EXPECT_EQ(p->stageHeight, 242);
}

TEST(PanelPlacement, ALongMessageRaisesThePanel)
{
    const ScreenInfo screen = plain(QRectF(0, 0, 1920, 1080));
    double measuredAt = 0;
    auto tall = [&](const QString &, double width) {
        measuredAt = width;
        return 100.0;
    };
    const auto p = place({ screen }, visit(260, "A long message"), tall);
    ASSERT_TRUE(p);
    EXPECT_EQ(measuredAt, 360 - 98);
    EXPECT_EQ(p->frame.height(), 50 + 130 + 124); // above 242 + 32
    const auto shortText = place({ screen }, visit(260, "Short"), kOneLine);
    EXPECT_EQ(shortText->frame.height(), 242 + 32);
    // The text grows the panel to the foot of the screen's free area, above a panel along
    // the screen's bottom, and no further: the bubble scrolls the rest. An 8-line message
    // that the bubble once cut at 190 shows whole.
    struct Case {
        double text;
        QRectF frame, available;
        double height;
    } cases[] = {
        { 240, QRectF(0, 0, 1366, 768), QRectF(0, 0, 1366, 738), 50 + 312 + 124 },
        { 5000, QRectF(0, 0, 1366, 768), QRectF(0, 0, 1366, 738), 738 },
        { 5000, QRectF(0, 0, 1366, 768), QRectF(), 768 },
        { 5000, QRectF(0, 100, 1920, 1080), QRectF(0, 130, 1920, 1020), 1050 },
    };
    for (const Case &c : cases) {
        ScreenInfo small = plain(c.frame);
        small.available = c.available;
        const auto placed = place({ small }, visit(260, "A very long message"),
            [&](const QString &, double) { return c.text; });
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->frame.top(), c.frame.top());
        EXPECT_EQ(placed->frame.height(), c.height) << c.text << " on " << c.frame.height();
    }
}

TEST(PanelPlacement, LongerTextMeasuresTaller)
{
    const double one = PanelGeometry::measureBubbleText("Drink water.", 262);
    const double many = PanelGeometry::measureBubbleText(
        QString("Drop your shoulders. Take one slow breath. There’s no rush. ").repeated(6), 262);
    EXPECT_GT(one, 0);
    EXPECT_GT(many, 3 * one);
}

// The focus timer keeps its size where the screen has room and shrinks, stage and figure
// together, on a small one instead of covering most of it.
TEST(PanelPlacement, TheFocusTimerScalesDownOnASmallScreen)
{
    PanelContent timer;
    timer.focusSession = true;
    for (const QSizeF screen : { QSizeF(1366, 768), QSizeF(1280, 720) }) {
        const auto p = place({ plain(QRectF(QPointF(), screen)) }, timer, kOneLine);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->frame.size(), QSizeF(320, 312)) << screen.width();
    }
    const auto p = place({ plain(QRectF(0, 0, 640, 480)) }, timer, kOneLine);
    ASSERT_TRUE(p);
    EXPECT_LE(p->frame.width(), 640.0 / 3);
    EXPECT_LE(p->frame.height(), 480 * 0.45);
    EXPECT_GE(p->frame.width(), 200);
    EXPECT_NEAR(p->stageHeight / p->width, 280.0 / 320, 0.01);
}
