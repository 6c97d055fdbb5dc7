// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "superpowers/core/kelvo_skeleton.h"
#include "superpowers/core/rig_mesh.h"

using KelvoSkeleton::deform;
using KelvoSkeleton::smooth;

namespace
{

// Both coordinates must match within 1e-4, the precision the expected points are written with.
void expectNear(const RigPoint &actual, const RigPoint &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

} // namespace

TEST(SkeletonTest, JointsCarryWhatLiesBelowThem)
{
    struct Case {
        const char *name;
        RigPose pose;
        RigPoint from;
        RigPoint to;
    };
    // Each case moves one point and checks where it lands. Points on a joint or outside its band
    // stay put, and points partway into a band move only partway.
    const Case cases[] = {
        { "head swings the top", RigPose { 0, 0, 0, 0, 0, 0, 10 }, { 512, 100 },
            { 543.2567, 102.7346 } },
        { "half the head band", RigPose { 0, 0, 0, 0, 0, 0, 10 }, { 512, 270 },
            { 512.8682, 270.0760 } },
        { "below the head band", RigPose { 0, 0, 0, 0, 0, 0, 10 }, { 512, 320 }, { 512, 320 } },
        { "shoulder lifts the elbow", RigPose { 30, 0, 0, 0, 0, 0, 0 }, { 257, 578 },
            { 149.7442, 512.2839 } },
        { "shoulder joint stays", RigPose { 30, 0, 0, 0, 0, 0, 0 }, { 326, 345 }, { 326, 345 } },
        { "wrist joint stays", RigPose { 0, 0, 45, 0, 0, 0, 0 }, { 199, 791 }, { 199, 791 } },
        { "wrist turns the hand", RigPose { 0, 0, 45, 0, 0, 0, 0 }, { 199, 900 },
            { 121.9254, 868.0746 } },
        { "partway into the elbow band", RigPose { 0, 20, 0, 0, 0, 0, 0 }, { 250, 600 },
            { 243.8923, 596.8002 } },
        { "right arm out and up", RigPose { 0, 0, 0, -30, 0, 0, 0 }, { 800, 650 },
            { 937.8968, 554.6377 } },
        { "torso column stays", RigPose { 40, 40, 40, 40, 40, 40, 0 }, { 512, 700 }, { 512, 700 } },
        { "below the arm band", RigPose { 40, 40, 40, 40, 40, 40, 0 }, { 200, 1100 },
            { 200, 1100 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(deform(c.from, c.pose), c.to);
    }
    // With the default pose, every point on a 64-unit grid over the whole 1024 × 1536 area stays
    // exactly where it is, not just nearly.
    for (double x = 0; x <= 1024; x += 64) {
        for (double y = 0; y <= 1536; y += 64)
            EXPECT_EQ(deform({ x, y }, RigPose {}), (RigPoint { x, y }));
    }
}

TEST(SkeletonTest, SmoothAndBlend)
{
    // smooth clamps to 0 before the start and to 1 past the end, gives 0.5 at the midpoint and 0
    // for NaN.
    EXPECT_EQ(smooth(0, 10, -1), 0);
    EXPECT_DOUBLE_EQ(smooth(0, 10, 5), 0.5);
    EXPECT_EQ(smooth(0, 10, 12), 1);
    EXPECT_EQ(smooth(0, 10, std::nan("")), 0);
    const RigPoint a { 3.5, -2 };
    const RigPoint b { 10, 7.25 };
    EXPECT_EQ(a.blend(b, 0), a);
    EXPECT_EQ(a.blend(b, 1), b);
    // blend is not clamped: at 2 it carries on past b, a + 2(b − a) = (16.5, 16.5).
    expectNear(a.blend(b, 2), RigPoint { 16.5, 16.5 });
    expectNear(RigPoint { 1, 0 }.rotated({ 0, 0 }, 90), RigPoint { 0, 1 }); // clockwise on screen
}

TEST(RigMeshTest, GridIndicesAndScenePositions)
{
    // The grid steps by 16. There are 1024 / 16 + 1 = 65 vertices per row and 1536 / 16 + 1 = 97
    // rows, giving 6305 vertices. The 96 × 64 cells of two triangles each give 36864 indices.
    const RigMesh mesh = RigMesh::build(true);
    ASSERT_EQ(mesh.rest.size(), 6305);
    ASSERT_EQ(mesh.texcoords.size(), 6305);
    ASSERT_EQ(mesh.colors.size(), 6305 * 4);
    ASSERT_EQ(mesh.indices.size(), 36864);
    EXPECT_EQ(mesh.rest.first(), (RigPoint { 0, 0 }));
    EXPECT_EQ(mesh.rest.last(), (RigPoint { 1024, 1536 }));
    EXPECT_EQ(mesh.texcoords.first().u, 0);
    EXPECT_EQ(mesh.texcoords.last().v, 1);
    EXPECT_EQ(mesh.texcoords.last().u, 1);

    std::vector<float> positions;
    mesh.deform(RigPose {}, positions);
    ASSERT_EQ(positions.size(), 6305u * 3);
    // The top-left corner lands at (−0.5, 0.75) and the bottom-right at (0.5, −0.75), so scene y
    // grows upward; z is 0 for every vertex.
    EXPECT_EQ(positions[0], -0.5f);
    EXPECT_EQ(positions[1], 0.75f);
    EXPECT_EQ(positions[6304 * 3], 0.5f);
    EXPECT_EQ(positions[6304 * 3 + 1], -0.75f);
    for (int i = 0; i < 6305; ++i) {
        const RigPoint scene = RigMesh::toScene(mesh.rest[i]);
        ASSERT_EQ(positions[i * 3], float(scene.x));
        ASSERT_EQ(positions[i * 3 + 1], float(scene.y));
        ASSERT_EQ(positions[i * 3 + 2], 0.0f);
    }

    // Every cell appears exactly once, body cells before arm cells.
    std::vector<int> seen(96 * 64, 0);
    bool inArms = false;
    for (qsizetype t = 0; t < mesh.indices.size(); t += 6) {
        // Each cell's six indices start at its top-left vertex i: triangles (i, below, right) and
        // (right, below, below-right), with 65 as the row stride.
        const qint32 i = mesh.indices[t];
        EXPECT_EQ(mesh.indices[t + 1], i + 65);
        EXPECT_EQ(mesh.indices[t + 2], i + 1);
        EXPECT_EQ(mesh.indices[t + 3], i + 1);
        EXPECT_EQ(mesh.indices[t + 4], i + 65);
        EXPECT_EQ(mesh.indices[t + 5], i + 66);
        const bool arm = RigMesh::isArmCell(mesh.rest[i]);
        EXPECT_TRUE(arm || !inArms) << "body cell after an arm cell at " << t;
        inArms = inArms || arm;
        // The top-left vertex's row i / 65 and column i % 65 give its cell: vertex 133 is row 2,
        // column 3, cell 131.
        ++seen[(i / 65) * 64 + i % 65];
    }
    for (int count : seen)
        ASSERT_EQ(count, 1);
}

TEST(RigMeshTest, CellClassesAndAlphas)
{
    struct Cell {
        RigPoint topLeft;
        bool arm;
    };
    // Cells one step apart pin the arm edges: at y 320, x 352 is arm and 368 is not; at x 320, y
    // 320 is arm and 288 is not.
    for (const Cell &c : { Cell { { 320, 320 }, true }, Cell { { 352, 320 }, true },
             Cell { { 368, 320 }, false }, Cell { { 320, 976 }, false },
             Cell { { 672, 304 }, true }, Cell { { 320, 288 }, false } }) {
        SCOPED_TRACE(testing::Message() << c.topLeft.x << ", " << c.topLeft.y);
        EXPECT_EQ(RigMesh::isArmCell(c.topLeft), c.arm);
    }
    // Without the full body, alpha is 0 at y 1000 and 1 at y 800, and it fades between 940 and
    // 970; at 960 it is 1 − smooth, about 0.259.
    EXPECT_EQ(RigMesh::alpha({ 512, 1000 }, false), 0.0f);
    EXPECT_EQ(RigMesh::alpha({ 512, 800 }, false), 1.0f);
    EXPECT_NEAR(RigMesh::alpha({ 160, 960 }, false), 1 - smooth(940, 970, 960), 1e-6);
    EXPECT_NEAR(RigMesh::alpha({ 160, 960 }, false), 0.259, 1e-3);
    const RigMesh upper = RigMesh::build(false);
    const RigMesh full = RigMesh::build(true);
    // Point (160, 960) is vertex 60 × 65 + 10 = 3910; its fourth colour value holds the alpha, and
    // its first stays 1.
    const int vertex = (960 / 16) * 65 + 160 / 16;
    EXPECT_FLOAT_EQ(upper.colors[vertex * 4 + 3], RigMesh::alpha({ 160, 960 }, false));
    EXPECT_EQ(upper.colors[vertex * 4], 1.0f);
    // The full build leaves every alpha at 1, while the upper build keeps every cell and fades the
    // lower part through alpha alone.
    for (qsizetype i = 3; i < full.colors.size(); i += 4)
        ASSERT_EQ(full.colors[i], 1.0f);
    EXPECT_EQ(upper.indices.size(), 36864);
}
