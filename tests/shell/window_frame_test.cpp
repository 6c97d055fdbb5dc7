// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "shell/window_frame.h"

// Lets gtest print a QRect in failure messages as "x,y wxh".
static void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

TEST(WindowFrame, OpensInsideTheFreeAreaWhateverTheScreenOrTheSavedFrame)
{
    const QSize preferred(1280, 860);
    const QRect large(0, 0, 1920, 1080);
    const QRect small(0, 0, 640, 480);
    const QRect belowPanel(0, 32, 640, 448); // a top panel takes 32
    const QMargins titleBar(1, 30, 1, 1);
    // Worked numbers: centred on 1920x1080 gives x=(1920-1280)/2=320 and y=(1080-860)/2=110. Below
    // the panel with the title bar, the frame starts at 0+1, 32+30 and measures 640-2 by 448-31. A
    // saved frame past the right edge moves to x=1920-1280=640 and y=1080-860=220.
    struct Case {
        const char *name;
        QRect available;
        std::optional<QRect> saved;
        QMargins decorations;
        QRect expected;
    } cases[] = {
        { "large screen: centred", large, std::nullopt, {}, QRect(320, 110, 1280, 860) },
        { "640 × 480: the whole screen, not (-320, -190)", small, std::nullopt, {}, small },
        { "below a panel, with a title bar", belowPanel, std::nullopt, titleBar,
            QRect(1, 62, 638, 417) },
        { "a saved frame that fits stays", large, QRect(100, 50, 1200, 800), {},
            QRect(100, 50, 1200, 800) },
        { "a saved frame from a larger screen shrinks and moves in", small,
            QRect(-320, -190, 1280, 860), {}, small },
        { "a saved frame past the right edge moves left", large, QRect(1500, 600, 1280, 860), {},
            QRect(640, 220, 1280, 860) },
        { "a saved frame under the title bar's edge moves down", large, QRect(50, 10, 800, 600),
            titleBar, QRect(50, 30, 800, 600) },
    };
    for (const Case &c : cases) {
        const QRect frame = WindowFrame::fit(c.available, preferred, c.saved, c.decorations);
        EXPECT_EQ(frame, c.expected) << c.name;
        // Besides the exact frame, every case must keep the frame with its decorations inside the
        // free area.
        EXPECT_TRUE(c.available.contains(frame.marginsAdded(c.decorations))) << c.name;
    }
}

TEST(WindowFrame, TheMinimumSizeNeverExceedsTheFreeArea)
{
    const QSize content(1120, 740);
    EXPECT_EQ(WindowFrame::minimum(QRect(0, 0, 1920, 1080), content), content);
    EXPECT_EQ(WindowFrame::minimum(QRect(0, 0, 640, 480), content), QSize(640, 480));
    // 640-1-1=638 wide and 480-30-1=449 high, so the decorated window fits the 640x480 area.
    EXPECT_EQ(WindowFrame::minimum(QRect(0, 0, 640, 480), content, QMargins(1, 30, 1, 1)),
        QSize(638, 449));
}

// The frame measured in one run plans the next one's; a setting edited by hand or left
// by something else plans nothing (the estimate then applies).
TEST(WindowFrame, TheRememberedFrameReadsBackOrNotAtAll)
{
    // Round trip through the text form for three margin sets, including all-zero margins and a
    // bottom of 200.
    for (const QMargins &margins : { QMargins(1, 23, 1, 1), QMargins(), QMargins(4, 38, 4, 200) })
        EXPECT_EQ(WindowFrame::decorationsFrom(WindowFrame::decorationsText(margins)), margins);
    // Rejected: empty text, three or five fields, a negative value, a top of 201, letters, and
    // commas as separators.
    for (const char *text :
        { "", "1 23 1", "1 23 1 1 1", "1 -23 1 1", "1 201 1 1", "a b c d", "1,23,1,1" })
        EXPECT_EQ(WindowFrame::decorationsFrom(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_GT(WindowFrame::kEstimatedDecorations.top(), 22);
}
