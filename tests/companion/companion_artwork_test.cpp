// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "companion/companion_artwork.h"

using namespace CompanionArtwork;

namespace
{

// Makes a fully transparent sheet in premultiplied RGBA8888. Its four bytes per pixel run R, G, B,
// A, and paint and pixel index that layout directly.
QImage blankSheet(int width, int height)
{
    QImage sheet(width, height, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::transparent);
    return sheet;
}

// Paints a rectangle of one premultiplied colour straight into the buffer.
void paint(QImage &sheet, QRect area, QColor colour, int alpha = 255)
{
    // Premultiplies with rounding to nearest. For example, red 255 at alpha 90 gives (255 * 90 +
    // 127) / 255 = 90, and a zero channel stays 0 at any alpha.
    const auto premultiply = [alpha](int c) { return uchar((c * alpha + 127) / 255); };
    // QRect's bottom() and right() are inclusive, so a 5 x 5 area writes exactly 25 pixels. The
    // area must lie inside the sheet, because nothing here checks bounds.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            uchar *p = sheet.scanLine(y) + x * 4;
            p[0] = premultiply(colour.red());
            p[1] = premultiply(colour.green());
            p[2] = premultiply(colour.blue());
            p[3] = uchar(alpha);
        }
    }
}

// Reads the raw premultiplied bytes without undoing the premultiplication. For partly transparent
// pixels the RGB parts are therefore scaled by alpha, which is why such pixels are compared by
// alpha only.
QColor pixel(const QImage &image, int x, int y)
{
    const uchar *p = image.constScanLine(y) + x * 4;
    return QColor(p[0], p[1], p[2], p[3]);
}

// The colour at the centre of the opaque content of a frame.
QColor centreColour(const QImage &frame)
{
    // The box starts null, and each pixel above the 160 alpha threshold is united into it, growing
    // it to the bounding rectangle of the opaque content. Faint margin pixels therefore do not
    // shift the centre that is sampled.
    QRect box;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.constScanLine(y)[x * 4 + 3] > 160)
                box |= QRect(x, y, 1, 1);
    return pixel(frame, box.center().x(), box.center().y());
}

// Gives each frame index a distinct opaque colour so frame order can be checked by colour. For
// example, shade(2) is (60, 170, 60), and every channel stays in range up to index 7, which is
// (160, 95, 110).
QColor shade(int i)
{
    return QColor(20 + 20 * i, 200 - 15 * i, 40 + 10 * i);
}

// Gives each test its own temporary folder. save writes <name>.png there, and cut asks frames to
// look in that folder, so sheets saved by one test never reach another.
class SheetFolder : public testing::Test
{
protected:
    QTemporaryDir m_dir;
    void save(const QImage &sheet, const QString &name)
    {
        // ASSERT inside a helper only returns from the helper, so a failed save marks the test
        // failed but the test body keeps running.
        ASSERT_TRUE(sheet.save(m_dir.filePath(name + QStringLiteral(".png"))));
    }
    QList<QImage> cut(const QString &name, int columns, int rows)
    {
        // The folder argument is what lets frames find these sheets. Without it, as in the last
        // check of MissingUnsafeOrZeroGridGivesNothing, the same name yields nothing.
        return frames(name, columns, rows, m_dir.path());
    }
};

} // namespace

TEST(SpriteCutter, MinimumRegionSize)
{
    struct Case {
        qint64 width, height, cells, expected;
    };
    // The arguments are width, height and cell count. For 2048 x 1024 over 8 cells the expected
    // minimum is 873, the 100 x 100 sheet expects 100, and a zero cell count must yield 0 rather
    // than fail.
    for (const Case &c : { Case { 2048, 1024, 8, 873 }, Case { 100, 100, 4, 100 },
             Case { 4000, 3000, 1, 40000 }, Case { 10, 10, 0, 0 } }) {
        EXPECT_EQ(minimumRegionSize(c.width, c.height, c.cells), c.expected)
            << c.width << "x" << c.height << " cells " << c.cells;
    }
}

TEST(SpriteCutter, OpaqueMeansAlphaAbove160)
{
    QImage sheet = blankSheet(40, 20);
    // The cut-off is strict: alpha 161 makes this block opaque, while the blue block at exactly
    // 160 is treated as empty.
    paint(sheet, QRect(2, 2, 5, 5), Qt::red, 161);
    paint(sheet, QRect(20, 2, 5, 5), Qt::blue, 160);
    // A minimum size of 1 keeps every opaque region, so the single component proves the alpha
    // threshold alone excluded the blue block.
    const Labelling result = label(sheet, 1);
    ASSERT_EQ(result.components.size(), 1);
    EXPECT_EQ(result.components[0].bounds, QRect(2, 2, 5, 5));
    EXPECT_EQ(result.components[0].count, 25);
    // The tag is one plus the row-major index of the component's first pixel in scan order: 2 * 40
    // + 2 + 1 = 83, so 0 can mean unlabelled.
    EXPECT_EQ(result.components[0].tag, 2 * 40 + 2 + 1);
    // labels is a flat row-major array of width * height entries. Index 2 * 40 + 20 is the faint
    // block's top-left pixel.
    EXPECT_EQ(result.labels[2 * 40 + 20], 0); // the faint block stays unlabelled
}

TEST(SpriteCutter, CornerContactJoinsRegionsAndSmallRegionsKeepTheirLabel)
{
    QImage sheet = blankSheet(40, 40);
    paint(sheet, QRect(0, 0, 10, 10), Qt::red);
    paint(sheet, QRect(10, 10, 10, 10), Qt::red); // touches only at (9,9)-(10,10)
    paint(sheet, QRect(30, 30, 2, 2), Qt::red); // a speck below the minimum
    // With a minimum of 100, the two blocks joined only at a diagonal count as one 200-pixel
    // region, so connectivity includes corners. The 4-pixel speck is left out of components.
    const Labelling result = label(sheet, 100);
    ASSERT_EQ(result.components.size(), 1);
    EXPECT_EQ(result.components[0].count, 200);
    EXPECT_EQ(result.components[0].bounds, QRect(0, 0, 20, 20));
    EXPECT_EQ(result.components[0].pixels.size(), 200);
    // The dropped speck still carries its own tag 30 * 40 + 30 + 1 in labels, and crop relies on
    // that to keep it out of a neighbour's image.
    EXPECT_EQ(result.labels[30 * 40 + 30], 30 * 40 + 30 + 1);
}

TEST(SpriteCutter, LargeRegionIsFilledWithoutRecursion)
{
    // A snake one pixel wide and long enough to overflow any recursive fill's stack.
    QImage sheet = blankSheet(1001, 400);
    // Every even row is painted fully across, and every odd row gets one connector pixel. That
    // pixel alternates between x = 1000 (y % 4 == 0) and x = 0, so all 400 rows form one path of
    // about 200,000 pixels.
    for (int y = 0; y < 400; y += 2) {
        paint(sheet, QRect(0, y, 1001, 1), Qt::black);
        paint(sheet, QRect(y % 4 == 0 ? 1000 : 0, y + 1, 1, 1), Qt::black);
    }
    const Labelling result = label(sheet, 1);
    ASSERT_EQ(result.components.size(), 1);
    EXPECT_EQ(result.components[0].bounds, QRect(0, 0, 1001, 400));
}

TEST(SpriteCutter, ReadingOrderDropsSmallestAndSortsRows)
{
    // Nine regions for a 4 x 2 sheet; the second row's top edges are uneven.
    struct Spot {
        QRect area;
    };
    // Nine regions for eight cells. The 12 x 12 one is the smallest and must be dropped, and the
    // first row's tops vary between 10 and 14 and the second row's between 125 and 140.
    const QList<QRect> areas = {
        QRect(300, 12, 40, 40), QRect(10, 10, 40, 40), QRect(100, 14, 40, 40),
        QRect(200, 11, 40, 40), QRect(210, 130, 40, 40), QRect(20, 128, 40, 40),
        QRect(110, 140, 40, 40), QRect(310, 125, 40, 40), QRect(400, 50, 12, 12), // smallest
    };
    QImage sheet = blankSheet(450, 200);
    for (const QRect &area : areas)
        paint(sheet, area, Qt::black);
    Labelling labelling = label(sheet, 100);
    ASSERT_EQ(labelling.components.size(), 9);
    // readingOrder keeps the columns * rows largest components and returns them row by row, left
    // to right. The uneven top edges must still group into two rows of four.
    const QList<Component> ordered = readingOrder(labelling.components, 4, 2);
    ASSERT_EQ(ordered.size(), 8);
    const QList<QPoint> expected = { { 10, 10 }, { 100, 14 }, { 200, 11 }, { 300, 12 }, { 20, 128 },
        { 110, 140 }, { 210, 130 }, { 310, 125 } };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ordered[i].bounds.topLeft(), expected[i]) << "position " << i;

    // Seven components cannot fill a 4 x 2 grid, so the result is empty rather than partial.
    EXPECT_TRUE(readingOrder(labelling.components.mid(0, 7), 4, 2).isEmpty());
}

TEST(SpriteCutter, EqualSizesKeepScanOrder)
{
    QImage sheet = blankSheet(100, 30);
    paint(sheet, QRect(60, 5, 10, 10), Qt::black); // first in scan order (row 5)
    paint(sheet, QRect(5, 6, 10, 10), Qt::black);
    paint(sheet, QRect(30, 7, 10, 10), Qt::black);
    // All three regions have 100 pixels and only two cells exist. The tie keeps scan order, so x =
    // 60 (row 5) and x = 5 (row 6) survive, x = 30 (row 7) is dropped, and the survivors are then
    // sorted by x.
    const QList<Component> ordered = readingOrder(label(sheet, 100).components, 2, 1);
    ASSERT_EQ(ordered.size(), 2);
    EXPECT_EQ(ordered[0].bounds.x(), 5);
    EXPECT_EQ(ordered[1].bounds.x(), 60);
}

TEST(SpriteCutter, CropKeepsOwnAndFaintPixelsOnly)
{
    QImage sheet = blankSheet(60, 30);
    // Pose A covers x 1..20 and y 5..24, and pose B covers x 22..41, so one empty column at x = 21
    // separates them.
    paint(sheet, QRect(1, 5, 20, 20), Qt::red); // pose A, 1 px from the left edge
    paint(sheet, QRect(22, 5, 20, 20), Qt::blue); // pose B, 1 px to the right of A
    // Alpha 90 is below the opacity threshold, so this pixel belongs to no component, yet it is
    // adjacent to both poses.
    paint(sheet, QRect(21, 10, 1, 1), Qt::green, 90); // faint, touching both poses
    paint(sheet, QRect(5, 2, 2, 2), Qt::yellow); // speck inside A's margin
    // This pixel touches A's bottom row at y 24. The cyan pixel at y 27 is separated from A by the
    // empty row 26.
    paint(sheet, QRect(10, 25, 1, 1), Qt::magenta, 40); // faint, touching A's bottom
    paint(sheet, QRect(10, 27, 1, 1), Qt::cyan, 40); // faint, not touching A
    const Labelling labelling = label(sheet, 100);
    // The yellow 2 x 2 speck is under the minimum of 100, so only the two poses become components.
    ASSERT_EQ(labelling.components.size(), 2);
    const Component &a = labelling.components[0];
    const Component &b = labelling.components[1];

    // The expected sizes fit a 3-pixel margin. For A: x from 1 - 3 (clipped to 0) to 20 + 3 gives
    // 24, and y from 2 to 27 gives 26. Inside that box, only A's own pixels and faint pixels
    // touching A survive.
    const QImage cropA = crop(sheet, labelling.labels, a);
    EXPECT_EQ(cropA.size(), QSize(24, 26)); // x clipped at 0, y 2..27
    EXPECT_EQ(cropA.format(), QImage::Format_RGBA8888_Premultiplied);
    // Crop origin is (0, 2).
    EXPECT_EQ(pixel(cropA, 1, 3).alpha(), 255);
    EXPECT_EQ(pixel(cropA, 21, 8).alpha(), 90); // the shared faint pixel
    // Crop (22, 8) is sheet (22, 10), pose B's left column. It lies inside A's margin but carries
    // B's label, so it is cleared.
    EXPECT_EQ(pixel(cropA, 22, 8).alpha(), 0); // pose B inside the margin
    // Crop (5, 0) is sheet (5, 2), the speck. It is opaque, but its own label keeps it out of A's
    // image.
    EXPECT_EQ(pixel(cropA, 5, 0).alpha(), 0); // the speck
    EXPECT_EQ(pixel(cropA, 10, 23).alpha(), 40); // faint edge pixel of A
    EXPECT_EQ(pixel(cropA, 10, 25).alpha(), 0); // faint, but not touching A

    const QImage cropB = crop(sheet, labelling.labels, b);
    // B spans x 22..41, so with the 3-pixel margin its crop runs from x 19 to 44. That gives a
    // width of 26 and the x origin 19 used below.
    EXPECT_EQ(cropB.size(), QSize(26, 26));
    EXPECT_EQ(pixel(cropB, 21 - 19, 10 - 2).alpha(), 90); // shows in both crops
    EXPECT_EQ(pixel(cropB, 20 - 19, 10 - 2).alpha(), 0); // pose A
}

TEST(SpriteCutter, CommonCanvasCentresAndAligns)
{
    QImage first(100, 200, QImage::Format_RGBA8888_Premultiplied);
    first.fill(Qt::red);
    QImage second(120, 180, QImage::Format_RGBA8888_Premultiplied);
    second.fill(Qt::blue);

    // The canvas is the largest size plus a 6-pixel margin on each side: (120 + 12) x (200 + 12) =
    // 132 x 212. The narrower first image is centred at (132 - 100) / 2 = 16, covering columns
    // 16..115.
    const QList<QImage> bottom = commonCanvas({ first, second }, false);
    ASSERT_EQ(bottom.size(), 2);
    EXPECT_EQ(bottom[0].size(), QSize(132, 212));
    EXPECT_EQ(pixel(bottom[0], 15, 100).alpha(), 0);
    EXPECT_EQ(pixel(bottom[0], 16, 100), QColor(Qt::red));
    EXPECT_EQ(pixel(bottom[0], 115, 100), QColor(Qt::red));
    EXPECT_EQ(pixel(bottom[0], 116, 100).alpha(), 0);
    // Bottom-aligned, the second image ends at row 212 - 6 - 1 = 205 and so starts at 205 - 179 =
    // 26. It is centred from column (132 - 120) / 2 = 6.
    EXPECT_EQ(pixel(bottom[1], 6, 205), QColor(Qt::blue)); // bottom edge 6 above canvas bottom
    EXPECT_EQ(pixel(bottom[1], 6, 206).alpha(), 0);
    EXPECT_EQ(pixel(bottom[1], 6, 25).alpha(), 0);
    EXPECT_EQ(pixel(bottom[1], 6, 26), QColor(Qt::blue));

    // Passing true aligns to the top instead: the second image occupies rows 6..185, leaving row
    // 186 clear.
    const QList<QImage> top = commonCanvas({ first, second }, true);
    EXPECT_EQ(pixel(top[1], 6, 6), QColor(Qt::blue));
    EXPECT_EQ(pixel(top[1], 6, 5).alpha(), 0);
    EXPECT_EQ(pixel(top[1], 6, 186).alpha(), 0);
}

TEST(SpriteCutter, HeadBandAndCentre)
{
    // The head band is a number of top rows derived from the frame height: 1 row for a height of 3
    // and 28 rows for 100.
    EXPECT_EQ(headBandRows(3), 1);
    EXPECT_EQ(headBandRows(100), 28);
    QImage empty(40, 3, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::transparent);
    // A frame with nothing opaque in its band falls back to the horizontal middle, 40 / 2 = 20.
    EXPECT_DOUBLE_EQ(headCentre(empty), 20.0);

    QImage figure = blankSheet(50, 100);
    paint(figure, QRect(10, 0, 11, 20), Qt::black); // head: columns 10..20
    // The body starts at row 40, below the 28-row band, so only the head's columns 10..20 count,
    // and their centre is 15.
    paint(figure, QRect(0, 40, 50, 60), Qt::black); // body below the band
    EXPECT_DOUBLE_EQ(headCentre(figure), 15.0);
}

TEST(SpriteCutter, HeadCentredPutsHeadsOnTheMiddleLine)
{
    QImage tall = blankSheet(50, 100);
    paint(tall, QRect(10, 0, 11, 100), Qt::black); // head centre 15
    QImage short_ = blankSheet(40, 50);
    // Columns 30..39 give a head centre of 34.5. The frame is scaled by 2 to match the tall
    // frame's height of 100, which moves the centre to 69.
    paint(short_, QRect(30, 0, 10, 50), Qt::black); // head centre 34.5, scaled by 2
    const QList<QImage> result = headCentred({ tall, short_ });
    ASSERT_EQ(result.size(), 2);
    // Half extents: 35 for the tall one, 2 * 34.5 = 69 for the short one.
    EXPECT_EQ(result[0].size(), QSize(138 + 12, 112));
    EXPECT_EQ(result[1].size(), QSize(150, 112));
    // Both heads should sit on column 75, the middle of the 150-wide canvas.
    const int middle = 150 / 2;
    for (const QImage &frame : result) {
        EXPECT_GT(pixel(frame, middle, 50).alpha(), 160);
        EXPECT_EQ(pixel(frame, middle, 5).alpha(), 0); // 6 px free at the top
        EXPECT_GT(pixel(frame, middle, 105).alpha(), 160); // down to 6 px above the bottom
    }
}

TEST(SpriteCutter, HairWidthIsUpperMedianOfDarkBand)
{
    auto framed = [](int hair) {
        QImage frame = blankSheet(60, 100);
        // Only pixels dark enough count toward hair: (100, 80, 80) does, and the brighter (200,
        // 80, 80) row below does not.
        paint(frame, QRect(5, 0, hair, 10), QColor(100, 80, 80)); // dark enough
        paint(frame, QRect(0, 12, 60, 10), QColor(200, 80, 80)); // too red
        return frame;
    };
    // The widths sort to 10, 20, 30, giving a median of 20. With four frames, 10, 20, 30, 40, the
    // upper of the two middle values, 30, is taken.
    EXPECT_EQ(hairWidth({ framed(30), framed(10), framed(20) }), 20);
    EXPECT_EQ(hairWidth({ framed(30), framed(10), framed(20), framed(40) }), 30);
    // With no dark pixels at all, the width falls back to 1.
    EXPECT_EQ(hairWidth({ blankSheet(10, 10) }), 1);
}

TEST_F(SheetFolder, TooFewRegionsGivesNothingAndIsRetried)
{
    QImage sheet = blankSheet(120, 120);
    paint(sheet, QRect(5, 5, 30, 30), shade(0));
    paint(sheet, QRect(60, 5, 30, 30), shade(1));
    paint(sheet, QRect(5, 60, 30, 30), shade(2));
    save(sheet, QStringLiteral("KelvoUnified-test"));
    // Three regions cannot fill a 2 x 2 grid, so the first cut is empty. That empty result is not
    // kept, because the next cut of the same name reads the updated file.
    EXPECT_TRUE(cut(QStringLiteral("KelvoUnified-test"), 2, 2).isEmpty());

    paint(sheet, QRect(60, 60, 30, 30), shade(3));
    save(sheet, QStringLiteral("KelvoUnified-test"));
    const QList<QImage> result = cut(QStringLiteral("KelvoUnified-test"), 2, 2);
    ASSERT_EQ(result.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Each 30 x 30 pose crops to 36 x 36 with its 3-pixel margin, and the common canvas adds 6
        // on each side.
        EXPECT_EQ(result[i].size(), QSize(36 + 12, 36 + 12));
        EXPECT_EQ(centreColour(result[i]), shade(i)) << i;
    }

    // Now cached: a broken file no longer matters.
    save(blankSheet(10, 10), QStringLiteral("KelvoUnified-test"));
    // After a successful cut, the frames for this name are served without reading the file, so the
    // 10 x 10 blank replacement changes nothing.
    EXPECT_EQ(cut(QStringLiteral("KelvoUnified-test"), 2, 2).size(), 4);
}

TEST_F(SheetFolder, MissingUnsafeOrZeroGridGivesNothing)
{
    EXPECT_TRUE(cut(QStringLiteral("KelvoUnified-missing"), 4, 2).isEmpty());
    // A name that climbs out of the folder with .. is refused even though the folder exists.
    EXPECT_TRUE(cut(QStringLiteral("../KelvoUnified-escape"), 1, 1).isEmpty());
    QImage sheet = blankSheet(50, 50);
    paint(sheet, QRect(5, 5, 20, 20), Qt::black);
    save(sheet, QStringLiteral("one"));
    // A grid with zero columns yields nothing even though the sheet holds a usable region.
    EXPECT_TRUE(cut(QStringLiteral("one"), 0, 1).isEmpty());
    EXPECT_EQ(cut(QStringLiteral("one"), 1, 1).size(), 1);
    EXPECT_TRUE(frames(QStringLiteral("one"), 1, 1).isEmpty()); // not a bundled resource
}

TEST_F(SheetFolder, MealMorningCountsOnlyTheLowerHalfOfTheDailySheet)
{
    QImage sheet = blankSheet(80, 1000);
    paint(sheet, QRect(5, 499, 30, 30), shade(1)); // starts one row above the half
    paint(sheet, QRect(45, 500, 17, 17), shade(2)); // starts on the half
    save(sheet, QStringLiteral("KelvoDailyScenes"));
    // This name is cut from the KelvoDailyScenes sheet and counts only regions starting at or
    // below row 500 of the 1000-row sheet. The 30 x 30 region at row 499 is larger and would win
    // the single cell if counted, so shade(2) proves it was excluded.
    const QList<QImage> result = cut(QStringLiteral("KelvoMealMorningScenes"), 1, 1);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(centreColour(result[0]), shade(2));
}

TEST_F(SheetFolder, DinnerSheetsAreTopAligned)
{
    QImage sheet = blankSheet(100, 60);
    paint(sheet, QRect(5, 5, 20, 40), shade(0));
    paint(sheet, QRect(50, 5, 20, 20), shade(1));
    save(sheet, QStringLiteral("KelvoReaction-dinner"));
    save(sheet, QStringLiteral("KelvoUnified-plain"));
    // The same sheet is saved under two names: the dinner reaction name is top-aligned, the plain
    // unified name bottom-aligned. The shorter 20 x 20 pose crops to 26 x 26 on a 46 + 12 = 58
    // high canvas.
    const QList<QImage> top = cut(QStringLiteral("KelvoReaction-dinner"), 2, 1);
    const QList<QImage> bottom = cut(QStringLiteral("KelvoUnified-plain"), 2, 1);
    ASSERT_EQ(top.size(), 2);
    ASSERT_EQ(bottom.size(), 2);
    // The shorter pose's crop (26 high) on a 58-high canvas.
    EXPECT_EQ(pixel(top[1], 23, 6 + 3).alpha(), 255);
    EXPECT_EQ(pixel(top[1], 23, 58 - 6 - 1).alpha(), 0);
    EXPECT_EQ(pixel(bottom[1], 23, 6 + 3).alpha(), 0);
    EXPECT_EQ(pixel(bottom[1], 23, 58 - 6 - 4).alpha(), 255);
}

TEST_F(SheetFolder, ComposedSheetInterleavesKeyFramesAndInbetweens)
{
    QImage keys = blankSheet(200, 400);
    QImage inbetweens = blankSheet(200, 200);
    for (int i = 0; i < 4; ++i) {
        const int x = (i % 2) * 100 + 10;
        // Key frames get the even shades and in-between frames the odd ones, so an interleaved
        // result reads shade(0) through shade(7) in order.
        paint(keys, QRect(x, (i / 2) * 200 + 10, 40, 170), shade(2 * i));
        paint(inbetweens, QRect(x, (i / 2) * 100 + 5, 20, 79), shade(2 * i + 1));
    }
    save(keys, QStringLiteral("KelvoReaction-calm-tea"));
    save(inbetweens, QStringLiteral("KelvoInbetweens-calm-tea"));
    // The KelvoSmooth name combines the KelvoReaction keys and KelvoInbetweens sheets for the same
    // reaction, alternating key and in-between.
    const QList<QImage> result = cut(QStringLiteral("KelvoSmooth-calm-tea"), 4, 2);
    ASSERT_EQ(result.size(), 8);
    // Key canvases are 176 + 12 high, in-between canvases 85 + 12; ratio 188 / 97.
    const int canvasWidth = std::max(58, int(std::ceil(188.0 / 97.0 * 38))) + 12;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(result[i].size(), QSize(canvasWidth, 200)) << i;
        EXPECT_EQ(centreColour(result[i]), shade(i)) << i;
        // A point 20 pixels above the lower margin, on the centre column, is opaque in every
        // frame, so keys and in-betweens stand on one baseline.
        EXPECT_EQ(pixel(result[i], canvasWidth / 2, 200 - 6 - 20).alpha(), 255) << i;
    }
}

TEST_F(SheetFolder, ComposedSheetNeedsFourFramesOfEach)
{
    QImage keys = blankSheet(200, 200);
    for (int i = 0; i < 4; ++i)
        paint(keys, QRect((i % 2) * 100 + 10, (i / 2) * 100 + 10, 40, 40), shade(i));
    save(keys, QStringLiteral("KelvoReaction-fun-holi"));
    // Without the in-between sheet the composition yields nothing, and that empty result is not
    // kept: once the sheet exists, the same call returns four keys plus four in-betweens.
    EXPECT_TRUE(cut(QStringLiteral("KelvoSmooth-fun-holi"), 4, 2).isEmpty());
    save(keys, QStringLiteral("KelvoInbetweens-fun-holi"));
    EXPECT_EQ(cut(QStringLiteral("KelvoSmooth-fun-holi"), 4, 2).size(), 8);
}

TEST(SpriteCutter, DanceScaleIsOneWithoutFrames)
{
    // An empty frame list gives scale 1, as does a lone frame when the given folder holds no
    // dancer sheet to compare against.
    EXPECT_DOUBLE_EQ(danceDisplayScale({}, QSizeF(200, 200)), 1.0);
    QTemporaryDir dir;
    QImage frame = blankSheet(20, 20);
    EXPECT_DOUBLE_EQ(danceDisplayScale({ frame }, QSizeF(200, 200), dir.path()), 1.0);
}

TEST_F(SheetFolder, ComposedSheetsOfUnknownDinnerAndStretchReactions)
{
    EXPECT_TRUE(cut(QStringLiteral("KelvoSmooth-no-such-reaction"), 4, 2).isEmpty());

    // "dinner" takes the head-centred dinner sheet, and keeps whatever it gave.
    EXPECT_TRUE(cut(QStringLiteral("KelvoSmooth-dinner"), 4, 2).isEmpty());
    QImage sheet = blankSheet(400, 200);
    for (int i = 0; i < 8; ++i)
        paint(sheet, QRect((i % 4) * 100 + 10, (i / 4) * 100 + 10, 30, 40 + 5 * i), shade(i));
    save(sheet, QStringLiteral("KelvoDinnerStable"));
    EXPECT_TRUE(cut(QStringLiteral("KelvoSmooth-dinner"), 4, 2).isEmpty()); // stored empty

    save(sheet, QStringLiteral("KelvoStretchCrossBody"));
    // The stretch sheet is head-centred from its own eight regions, with heights 40 to 75. The 1 x
    // 1 grid passed here does not limit it, so eight frames come back.
    const QList<QImage> stretch = cut(QStringLiteral("KelvoSmooth-stretch"), 1, 1);
    ASSERT_EQ(stretch.size(), 8);
    // Head-centred: every frame scaled to the tallest crop (75 + 6) on a 12-px margin.
    for (const QImage &frame : stretch)
        EXPECT_EQ(frame.height(), 81 + 12);
}

TEST_F(SheetFolder, DanceScaleMatchesHairWidthsOnScreen)
{
    // Eight figures with a dark head band 20 wide on a light body.
    QImage sheet = blankSheet(400, 240);
    for (int i = 0; i < 8; ++i) {
        const QRect cell((i % 4) * 100 + 20, (i / 4) * 120 + 10, 50, 100);
        // Each figure is a light 50 x 100 body with a dark 20 x 20 head block at its top, inside
        // the 28-row band of a 100-high frame.
        paint(sheet, cell, QColor(230, 200, 170));
        paint(sheet, QRect(cell.left() + 15, cell.top(), 20, 20), QColor(40, 30, 30));
    }
    save(sheet, QStringLiteral("KelvoUnified-curious"));
    const QList<QImage> curious = cut(QStringLiteral("KelvoUnified-curious"), 4, 2);
    ASSERT_EQ(curious.size(), 8);
    // Every frame's dark band is exactly 20 wide, so the median hair width is 20.
    EXPECT_EQ(hairWidth(curious), 20);
    // The same frames as the dancer: equal hair, equal fit.
    EXPECT_DOUBLE_EQ(danceDisplayScale(curious, QSizeF(196, 196), m_dir.path()), 1.0);
}
