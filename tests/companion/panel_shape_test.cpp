// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "companion/panel_shape.h"

TEST(PanelShape, CutsThePanelToTheStageAndTheBubble)
{
    // The stage is 260 × 274 from the origin, so its corners sit at x 0 and 259, y 0 and 273; the
    // probes one or two pixels in test whether each corner is square or rounded.
    const QRectF stage(0, 0, 260, 274);
    const QRectF bubble(260, 82, 300, 200); // tail tip at y 82 + 0.42 × 200 = 166
    // The region joins the stage, square at the top and rounded at the bottom, with the bubble,
    // rounded at its corners and joined to the stage by a tail at the stage's right edge.
    const QRegion shape = PanelShape::region(stage, bubble);
    struct Case {
        QPoint point;
        bool inside;
        const char *where;
    } cases[] = {
        { { 1, 1 }, true, "the stage's square top-left corner" },
        { { 258, 1 }, true, "the stage's square top-right corner" },
        { { 130, 272 }, true, "the stage's bottom edge" },
        { { 1, 272 }, false, "outside the stage's rounded bottom-left corner" },
        { { 258, 272 }, false, "outside the stage's rounded bottom-right corner" },
        { { 400, 180 }, true, "the bubble's body" },
        { { 263, 166 }, true, "the bubble's tail" },
        { { 263, 95 }, false, "beside the tail, above it" },
        { { 400, 60 }, false, "above the bubble" },
        { { 400, 300 }, false, "below the bubble" },
        { { 557, 84 }, false, "outside the bubble's rounded corner" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape.contains(c.point), c.inside) << c.where;

    // An empty bubble leaves only the stage, still filling its full bounding box; an empty stage
    // and bubble give an empty region.
    const QRegion stageOnly = PanelShape::region(stage, QRectF());
    EXPECT_EQ(stageOnly.boundingRect(), QRect(0, 0, 260, 274));
    EXPECT_TRUE(PanelShape::region(QRectF(), QRectF()).isEmpty());
}
