// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "companion/coconut_portrait.h"
#include "companion/raster_portraits.h"
#include "companion/scene_drawing.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/reduce_motion.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"

TEST(CoconutMotionTest, CurvesFollowTheLoop)
{
    using namespace CoconutMotion;
    struct Case {
        double p, offer, expression;
    };
    // The 1.4 s case is 0.7 s into a 1.2 s raised-cosine rise of the offer, which is why 1.3 s
    // (0.6 s in) gives exactly 0.5; expression reaches 0.5 at 1.4 s.
    for (const Case &c : { Case { 0, 0, 0 }, Case { 0.7, 0, 0 }, Case { 1.3, 0.5, 0.25 },
             Case { 2.5, 1, 1 }, Case { 4.3, 0, 0 }, Case { 6.9, 0, 0 },
             Case { 1.4, 0.5 * (1 - std::cos(M_PI * 0.7 / 1.2)), 0.5 } }) {
        EXPECT_NEAR(offer(c.p), c.offer, 1e-9) << c.p;
        EXPECT_NEAR(expression(c.p), c.expression, 1e-9) << c.p;
    }
    // The offer falls on a 1.4 s cosine: 0.7 s in, cos(π/2) is 0, so it stands at 0.5.
    EXPECT_NEAR(offer(3.6), (1 + std::cos(M_PI * 0.7 / 1.4)) / 2, 1e-9);
    // Just 0.01 s before the end of a 0.8 s fall, the expression is almost back to 0.
    EXPECT_NEAR(expression(4.19), (1 + std::cos(M_PI * 0.79 / 0.8)) / 2, 1e-9);
    // 9.5 wraps to 2.5 the way fmod does, so a late time lands on the peak of both curves.
    EXPECT_DOUBLE_EQ(phase(9.5), 2.5);
    EXPECT_DOUBLE_EQ(phase(-1), -1); // keeps the dividend's sign: both curves give 0
    EXPECT_EQ(offer(phase(-1)), 0);
}

TEST(CoconutMotionTest, BoxKeepsTheArtworkAspect)
{
    // The artwork is 1152 × 1377: in a 400 square the height limits, giving 400 × 1152 / 1377 =
    // 334.64 wide, centred; in a 200 × 1000 box the width limits, giving 200 × 1377 / 1152 =
    // 239.06 tall.
    const QRectF square = CoconutMotion::box(QSizeF(400, 400));
    EXPECT_NEAR(square.width(), 334.64, 0.01);
    EXPECT_DOUBLE_EQ(square.height(), 400);
    EXPECT_NEAR(square.left(), (400 - 334.64) / 2, 0.01);
    const QRectF tall = CoconutMotion::box(QSizeF(200, 1000));
    EXPECT_DOUBLE_EQ(tall.width(), 200);
    EXPECT_NEAR(tall.height(), 239.06, 0.01);
    EXPECT_NEAR(tall.top(), (1000 - 239.06) / 2, 0.01);
}

TEST(CoconutPortraitTest, RestsWithoutMotionAndKeepsItsLabel)
{
    FakeClock clock(Instant { 100 });
    FakeReduceMotion reduce;
    const TimerFrameTickers frames {};
    CoconutPortrait portrait(clock, reduce, frames);
    portrait.resize(200, 240);
    portrait.show();
    EXPECT_TRUE(portrait.timerActive());
    // At 2.5 s both curves are at their peak; with reduced motion the timer stops and both drop to
    // 0, the resting picture.
    clock.advance(2.5);
    EXPECT_DOUBLE_EQ(portrait.currentOffer(), 1);
    EXPECT_DOUBLE_EQ(portrait.currentExpression(), 1);
    reduce.setReduceMotion(true);
    EXPECT_FALSE(portrait.timerActive());
    EXPECT_DOUBLE_EQ(portrait.currentOffer(), 0);
    EXPECT_DOUBLE_EQ(portrait.currentExpression(), 0);
    EXPECT_EQ(portrait.accessibleName(),
        QStringLiteral(
            "Kelvo gently offering you a coconut with a drinking straw and a caring smile"));
    // Without the artwork nothing is drawn.
    if (!CoconutPortrait::artwork()) {
        QImage image(200, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // With no artwork and no smile, painting leaves the canvas transparent.
        CoconutFrame::paint(painter, image.size(), std::nullopt, std::nullopt, 1, 1);
        EXPECT_EQ(image.pixelColor(100, 120).alpha(), 0);
    }

    // The last argument false keeps the timer off even when shown with motion allowed.
    CoconutPortrait disabled(clock, reduce, frames, false);
    reduce.setReduceMotion(false);
    disabled.show();
    EXPECT_FALSE(disabled.timerActive());
    portrait.hide();
    EXPECT_FALSE(portrait.timerActive());
}

TEST(CoconutFrameTest, SmileFadesInOverTheArtwork)
{
    // Quarter-size artwork keeps the box's aspect; blue artwork under a red smile shows which
    // layer is on top.
    QImage artwork(1152 / 4, 1377 / 4, QImage::Format_ARGB32_Premultiplied);
    artwork.fill(Qt::blue);
    QImage smile(artwork.size(), QImage::Format_ARGB32_Premultiplied);
    smile.fill(Qt::red);
    QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (double expression : { 0.0, 1.0 }) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        CoconutFrame::paint(painter, canvas.size(), artwork, smile, 1, expression);
        painter.end();
        // In a 400 canvas the face point is 80 (0.2 × 400) above the middle: red only when the
        // smile is fully faded in.
        const QColor face
            = canvas.pixelColor(200, 200 - 80); // ellipse centre: 0.2 h above the middle
        EXPECT_EQ(face.red() > 200, expression == 1.0);
        EXPECT_EQ(canvas.pixelColor(200, 390).blue(), 255); // lower part: artwork
        // The box's left edge is about 32.7, so x 10 lies outside it.
        EXPECT_EQ(canvas.pixelColor(10, 200).alpha(), 0); // outside the box
    }
}

TEST(PortraitSheetsTest, CellsDropTheRemainder)
{
    // A 1001 × 501 sheet cut 4 × 2 gives 250-pixel cells with the odd column and row dropped; a
    // marker at each cell's top-left checks row-major order.
    QImage sheet(1001, 501, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    for (int i = 0; i < 8; ++i)
        sheet.setPixelColor((i % 4) * 250, (i / 4) * 250, QColor(i, 0, 0));
    const QList<QImage> cells = PortraitSheets::cells(sheet);
    ASSERT_EQ(cells.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cells[i].size(), QSize(250, 250));
        EXPECT_EQ(cells[i].pixelColor(0, 0), QColor(i, 0, 0));
    }
    // An empty image and an unknown sheet name both give no cells.
    EXPECT_TRUE(PortraitSheets::cells(QImage()).isEmpty());
    EXPECT_TRUE(PortraitSheets::load(QStringLiteral("NoSuchSheet")).isEmpty());
}

TEST(PortraitSheetsTest, CardAndEyeBand)
{
    // The card is 1.12 times as tall as wide and its corner radius is 0.24 of the width: 100 gives
    // 112 and 24, 160 gives 179.2 and 38.4.
    EXPECT_EQ(PortraitSheets::cardSize(100), QSizeF(100, 112));
    EXPECT_DOUBLE_EQ(PortraitSheets::cornerRadius(100), 24);
    EXPECT_NEAR(PortraitSheets::cardSize(160).height(), 179.2, 1e-9);
    EXPECT_NEAR(PortraitSheets::cornerRadius(160), 38.4, 1e-9);
    // Only the band's top differs between these two emotions.
    EXPECT_EQ(PortraitSheets::eyeBand(Emotion::annoyed), QRectF(28, 61, 84, 29));
    EXPECT_EQ(PortraitSheets::eyeBand(Emotion::scolding), QRectF(28, 53, 84, 29));
}

TEST(PortraitTest, FillsItsRoundedCardOrFallsBackToTheSymbol)
{
    Portrait portrait(Emotion::annoyed, 100);
    portrait.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_EQ(portrait.accessibleName(), QStringLiteral("Companion looking mildly annoyed"));
    EXPECT_EQ(portrait.sizeHint(), QSize(100, 112));
    portrait.resize(100, 112);
    const QImage image = portrait.grab().toImage();
    // Eight frames means the sheet loaded; otherwise the fallback symbol is drawn, empty near the
    // edge and opaque somewhere across the middle.
    if (Portrait::frames().size() == 8) {
        // The face fills the card (aspect fill), clipped to the 24-radius corners.
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(50, 56).alpha(), 255);
        return;
    }
    EXPECT_EQ(image.pixelColor(5, 56).alpha(), 0); // inside the 30-point inset: empty
    bool accent = false;
    for (int x = 30; x < 70 && !accent; ++x)
        accent = image.pixelColor(x, 56).alpha() > 200;
    EXPECT_TRUE(accent);
}

TEST(SceneDrawingTest, ArtworkRectAndSoapBubbles)
{
    // 280 × 200 at aspect 1.5: width 280 − 8 = 272, height 272 / 1.5 = 181.333, centred with top
    // (200 − 181.333) / 2 = 9.333.
    const QRectF art = SceneDrawing::artworkRect(QSizeF(280, 200), 1.5);
    EXPECT_DOUBLE_EQ(art.width(), 272);
    EXPECT_NEAR(art.height(), 181.333, 1e-3);
    EXPECT_DOUBLE_EQ(art.left(), 4);
    EXPECT_NEAR(art.top(), 9.333, 1e-3);

    // The bottom centre (60, 210) stays put: 1.5 times gives 150 × 300, so left 60 − 75 = −15 and
    // top 210 − 300 = −90.
    const QRectF grown = SceneDrawing::scaledAboutBottomCentre(QRectF(10, 10, 100, 200), 1.5);
    EXPECT_EQ(grown, QRectF(-15, -90, 150, 300));

    // Five bubbles come back; still, the first and last sit at 1/7 and 5/7 of their path.
    const auto still = SceneDrawing::soapBubbles(QSizeF(280, 200), 3, false, 1.5);
    ASSERT_EQ(still.size(), 5);
    EXPECT_NEAR(still[0].progress, 1.0 / 7, 1e-12);
    EXPECT_NEAR(still[4].progress, 5.0 / 7, 1e-12);
    // Moving at time 0, the bubbles are spaced 0.2 apart with the first faded out; diameter is
    // 0.091 of the artwork width and the first starts 0.43 down the artwork.
    const auto moving = SceneDrawing::soapBubbles(QSizeF(280, 200), 0, true, 1.5);
    EXPECT_DOUBLE_EQ(moving[0].opacity, 0);
    EXPECT_NEAR(moving[1].progress, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(moving[1].opacity, 1);
    EXPECT_NEAR(moving[4].progress, 0.8, 1e-12);
    EXPECT_NEAR(moving[4].opacity, 1, 1e-9);
    EXPECT_NEAR(moving[1].diameter, 272 * 0.091, 1e-9);
    EXPECT_NEAR(moving[0].centre.y(), 9.333 + 181.333 * 0.43, 1e-2);
}

TEST(NotchPortraitTest, BreathesAndNodsAboutTheBottomCentre)
{
    CharacterPose pose;
    pose.breathe = 1;
    pose.nod = 2;
    const QTransform transform = PortraitSheets::faceTransform(pose);
    // The bottom centre stays put horizontally and moves down by nod + 0.6 breathe.
    EXPECT_EQ(transform.map(QPointF(70, 162)), QPointF(70, 162 + 2.6));
    EXPECT_NEAR(transform.map(QPointF(0, 0)).x(), 70 - 70 * 1.003, 1e-9);
    EXPECT_NEAR(transform.map(QPointF(0, 0)).y(), 162 - 162 * 1.006 + 2.6, 1e-9);
    EXPECT_TRUE(PortraitSheets::faceTransform(CharacterPose {}).isIdentity());
}

TEST(NotchPortraitTest, StandsStillWithoutMotionAndKeepsItsLabel)
{
    FakeClock clock(Instant { 50 });
    FakeReduceMotion reduce;
    const TimerFrameTickers frames {};
    NotchPortrait portrait(Emotion::scolding, clock, reduce, frames);
    EXPECT_EQ(portrait.accessibleName(), QStringLiteral("Playful scolding companion, facing you"));
    EXPECT_EQ(portrait.sizeHint(), QSize(140, 162));
    portrait.show();
    EXPECT_TRUE(portrait.timerActive());
    // At 2.7 s the eyes are fully closed; reduced motion stops the timer and resets the pose to
    // its default.
    clock.advance(2.7);
    EXPECT_DOUBLE_EQ(portrait.currentPose().blink, 1);
    reduce.setReduceMotion(true);
    EXPECT_FALSE(portrait.timerActive());
    EXPECT_EQ(portrait.currentPose(), CharacterPose {});

    // Without the face sheets nothing is drawn, but the box keeps its size.
    if (NotchPortrait::forward().size() != 8) {
        portrait.setAttribute(Qt::WA_TranslucentBackground);
        portrait.resize(140, 162);
        const QImage image = portrait.grab().toImage();
        EXPECT_EQ(image.pixelColor(70, 80).alpha(), 0);
    }
    // The fifth argument false keeps the timer off even with motion allowed.
    NotchPortrait still(Emotion::curious, clock, reduce, frames, false);
    reduce.setReduceMotion(false);
    still.show();
    EXPECT_FALSE(still.timerActive());
}
