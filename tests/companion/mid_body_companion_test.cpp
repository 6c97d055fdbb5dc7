// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "companion/mid_body_companion.h"
#include "model/character/character_reaction.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/reduce_motion.h"
#include "support/fake_clock.h"
#include "support/fake_frame_tickers.h"
#include "support/fake_reduce_motion.h"
#include "support/flush_paints.h"

TEST(MidBodySceneTest, AccessibleNames)
{
    MidBodyScene::Choice water;
    water.reaction = &CharacterReaction::resolve({}, Emotion::caring, QStringLiteral("water"));
    EXPECT_EQ(MidBodyScene::accessibleName(water),
        QStringLiteral("Kelvo, waist up, Water reminder, A coconut offered just for you"));
    water.waitingForFocus = true;
    EXPECT_EQ(MidBodyScene::accessibleName(water),
        QStringLiteral("Kelvo waiting with his gun while your focus timer runs"));
    // Defaults: no id, no kind, caring resolves to the curated "caring".
    EXPECT_EQ(MidBodyScene::accessibleName({}),
        QStringLiteral("Kelvo, waist up, Reassurance, A warm, open greeting"));
}

TEST(MidBodyCompanionTest, PicksThePoseForTheElapsedTimeAndRestarts)
{
    FakeClock clock(Instant { 1000 });
    FakeReduceMotion reduce;
    const TimerFrameTickers frames {};
    MidBodyCompanion companion(clock, reduce, frames);
    MidBodyScene::Choice choice;
    choice.reaction = &CharacterReaction::resolve({}, Emotion::caring, QStringLiteral("water"));
    companion.setChoice(choice);
    companion.resize(196, 196);

    clock.advance(0.9);
    EXPECT_EQ(companion.currentPose().sheet, QStringLiteral("KelvoUnified-water"));
    EXPECT_EQ(companion.currentPose().frame, 1);
    clock.advance(2.2 - 0.9);
    EXPECT_EQ(companion.currentPose().frame, 4);

    // The same values keep the scene running; a new visit starts it again.
    companion.setChoice(choice);
    EXPECT_NEAR(companion.elapsed(), 2.2, 1e-9);
    companion.restart();
    EXPECT_DOUBLE_EQ(companion.elapsed(), 0);
    EXPECT_EQ(companion.currentPose().frame, 0);

    // A focus visit, and the companion waiting out a session.
    choice = {};
    choice.reaction = &CharacterReaction::resolve(KelvoMessage::focus, Emotion::approving, {});
    companion.setChoice(choice);
    clock.advance(0.76);
    EXPECT_EQ(companion.currentPose().sheet, QStringLiteral("KelvoUnified-focus"));
    EXPECT_EQ(companion.currentPose().frame, 2);
    EXPECT_TRUE(companion.currentPose().flash);
    choice.waitingForFocus = true;
    companion.setChoice(choice);
    EXPECT_EQ(companion.currentPose().sheet, QStringLiteral("KelvoUnified-focus-quiet"));
}

TEST(MidBodyCompanionTest, TimerRunsOnlyWhileVisibleAndAnimated)
{
    FakeClock clock;
    FakeReduceMotion reduce;
    const TimerFrameTickers frames {};
    MidBodyCompanion companion(clock, reduce, frames);
    EXPECT_FALSE(companion.timerActive());
    companion.show();
    EXPECT_TRUE(companion.timerActive());
    reduce.setReduceMotion(true);
    EXPECT_FALSE(companion.timerActive());
    clock.advance(0.5);
    EXPECT_EQ(companion.currentPose().frame, 0); // not animated: the first frame
    reduce.setReduceMotion(false);
    EXPECT_TRUE(companion.timerActive());
    MidBodyScene::Choice disabled;
    disabled.enabled = false;
    companion.setChoice(disabled);
    EXPECT_FALSE(companion.timerActive());
    companion.setChoice({});
    companion.hide();
    EXPECT_FALSE(companion.timerActive());
}

namespace
{

// A companion whose frame ticks come only when the test steps them.
struct SteppedCompanion {
    explicit SteppedCompanion(const QString &reactionID = QStringLiteral("water"))
        : reaction(CharacterReaction::resolve({}, Emotion::sleepy, reactionID))
    {
        reaction.id = reactionID;
        choice.reaction = &reaction;
        companion.setChoice(choice);
    }

    FakeClock clock { Instant { 1000 } };
    FakeFrameTickers frames { clock };
    FakeReduceMotion reduce;
    MidBodyCompanion companion { clock, reduce, frames };
    CharacterReaction reaction; // a copy, so a test may name a reaction of its own
    MidBodyScene::Choice choice;
};

} // namespace

TEST(MidBodyCompanionTest, RepaintsOnlyWhenThePictureChanges)
{
    // Ticks that come with the clock standing still show the same picture: none may
    // repaint.
    SteppedCompanion stepped;
    MidBodyCompanion &companion = stepped.companion;
    FakeFrameTickers &frames = stepped.frames;
    companion.resize(196, 196);
    companion.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
    ASSERT_TRUE(companion.timerActive());
    flushPaints();
    const int still = companion.paints();
    EXPECT_GE(still, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frames.step(), 1);
        flushPaints();
    }
    EXPECT_EQ(companion.paints(), still);

    // The next frame of the scene is painted once.
    frames.advance(0.9);
    flushPaints();
    EXPECT_EQ(companion.paints(), still + 1);
    frames.step();
    flushPaints();
    EXPECT_EQ(companion.paints(), still + 1);
}

// The view wakes when its picture changes and only then: once per new frame of the scene,
// at the frame's step; never through a hold or while it stands still.
TEST(MidBodyCompanionTest, WakesOnlyWhenThePictureChanges)
{
    struct Case {
        const char *name;
        QString reaction;
        bool waiting;
        double span; // seconds from the scene's start
        int ticks;
    };
    const Case cases[] = {
        // 0 .8 1.0 2.0 2.1 2.25 2.4 3.5 3.8: eight new frames in its five-second loop.
        { "water", QStringLiteral("water"), false, 5.0, 8 },
        // Eleven steps of 0.22 s, three of them holds: eight new frames in 2.42 s.
        { "a loop scene", QStringLiteral("sleepy"), false, 2.42 + 0.01, 8 },
        // The quiet sheet holds its first frame 4.4 s, then three steps and back.
        { "waiting out a focus session", QStringLiteral("focus"), true, 5.0 + 0.01, 4 },
        // Bubbles drift on every frame.
        { "bubbles", QStringLiteral("fun-bubbles"), false, 1.0, 24 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No reaction of the catalogue blows bubbles today: the fixture names its own.
        SteppedCompanion stepped(c.reaction);
        MidBodyCompanion &companion = stepped.companion;
        FakeFrameTickers &frames = stepped.frames;
        stepped.choice.waitingForFocus = c.waiting;
        companion.setChoice(stepped.choice);
        companion.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
        companion.restart();
        CompanionScenePose shown = companion.currentPose();
        int changes = 0;
        // Every tick finds a new frame (the bubbles' picture moves on every frame).
        const bool drifting = c.reaction == QStringLiteral("fun-bubbles");
        QObject::connect(
            companion.findChild<FrameTicker *>(), &FrameTicker::ticked, &companion, [&] {
                if (!drifting) {
                    EXPECT_NE(companion.currentPose(), shown) << companion.elapsed();
                }
                shown = companion.currentPose();
                ++changes;
            });
        frames.advance(c.span);
        EXPECT_EQ(frames.ticks(), c.ticks);
        EXPECT_EQ(changes, c.ticks);
    }
}

TEST(MidBodyCompanionTest, AStillPictureArmsNoTick)
{
    SteppedCompanion stepped;
    MidBodyCompanion &companion = stepped.companion;
    FakeFrameTickers &frames = stepped.frames;
    MidBodyScene::Choice waiting = stepped.choice;
    waiting.waitingForFocus = true; // any scene but the focus one stands still
    companion.setChoice(waiting);
    companion.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
    EXPECT_FALSE(companion.timerActive());
    frames.advance(60);
    EXPECT_EQ(frames.ticks(), 0);

    // Moving again, the tick is armed for the next frame, not the next frame step.
    waiting.waitingForFocus = false;
    companion.setChoice(waiting);
    companion.restart();
    // The water scene's first frame lasts 0.8 s; the tick comes just past it.
    EXPECT_EQ(companion.nextTickIn(), 802);
    stepped.reduce.setReduceMotion(true);
    EXPECT_FALSE(companion.timerActive());
}

namespace
{

// Remembers what each paint was asked to cover.
class RecordingCompanion : public MidBodyCompanion
{
public:
    using MidBodyCompanion::MidBodyCompanion;
    QRect lastPainted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        lastPainted = event->rect();
        MidBodyCompanion::paintEvent(event);
    }
};

} // namespace

// Over a ground of its own, the next frame of the scene repaints the frame's rectangle,
// not the ground around it, and the ground stays painted.
TEST(MidBodyCompanionTest, OverItsOwnGroundANewFrameRepaintsOnlyTheFrame)
{
    FakeClock clock(Instant { 1000 });
    FakeReduceMotion reduce;
    const TimerFrameTickers frames {};
    RecordingCompanion companion(clock, reduce, frames);
    MidBodyScene::Choice choice;
    choice.reaction = &CharacterReaction::resolve({}, Emotion::caring, QStringLiteral("water"));
    companion.setChoice(choice);
    companion.setDrivenByOwner(true);
    const QColor ground(240, 226, 190);
    companion.setGround(ground);
    companion.resize(320, 155);
    companion.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion.paints() > 0; }, 20000));
    EXPECT_EQ(companion.lastPainted, companion.rect());

    const int before = companion.paints();
    clock.advance(0.9); // the water scene's second frame
    companion.updatePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion.paints() > before; }, 20000));
    EXPECT_FALSE(companion.lastPainted.isEmpty());
    EXPECT_TRUE(companion.rect().contains(companion.lastPainted));
    EXPECT_LT(companion.lastPainted.width(), companion.width() - 40) << "the ground beside it";
    const QImage image = companion.grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 77), ground);
    EXPECT_EQ(image.pixelColor(316, 77), ground);
}

TEST(MidBodyCompanionTest, DrawsNothingWithoutItsSheet)
{
    // An unknown id falls back to the emotion's reaction, whose sheet is bundled: a
    // resource-override folder puts an unreadable file in its place.
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("KelvoUnified-caring.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    qputenv(Bundle::kOverrideVariable, dir.path().toUtf8());
    FakeClock clock;
    FakeReduceMotion reduce;
    const TimerFrameTickers frames {};
    MidBodyCompanion companion(clock, reduce, frames);
    MidBodyScene::Choice choice;
    choice.reaction = &CharacterReaction::resolve(
        {}, Emotion::caring, QStringLiteral("no-such-reaction-sheet"));
    companion.setChoice(choice);
    companion.setAttribute(Qt::WA_TranslucentBackground);
    companion.resize(120, 120);
    const QImage image = companion.grab().toImage();
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
    qunsetenv(Bundle::kOverrideVariable);
}

TEST(MidBodyCompanionTest, DrawsTheFrameOfAFolderSheet)
{
    // A resource-override folder holding a 4 x 2 sheet of solid poses, for a reaction
    // that no other test in this program draws (cut sheets are cached for the run).
    QTemporaryDir dir;
    QImage sheet(400, 200, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QPainter painter(&sheet);
        for (int i = 0; i < 8; ++i)
            painter.fillRect(
                QRect((i % 4) * 100 + 20, (i / 4) * 100 + 10, 60, 80), QColor(30 * i, 100, 200));
    }
    ASSERT_TRUE(sheet.save(dir.filePath(QStringLiteral("KelvoUnified-fun-holi.png"))));
    qputenv("KELVO_RESOURCE_DIR", dir.path().toUtf8());

    FakeClock clock;
    FakeReduceMotion reduce;
    reduce.setReduceMotion(true); // frame 0
    const TimerFrameTickers frames {};
    MidBodyCompanion companion(clock, reduce, frames);
    MidBodyScene::Choice choice;
    choice.reaction
        = &CharacterReaction::resolve({}, Emotion::affectionate, QStringLiteral("fun-holi"));
    companion.setChoice(choice);
    companion.setAttribute(Qt::WA_TranslucentBackground);
    companion.resize(196, 196);
    const QImage image = companion.grab().toImage();
    qunsetenv("KELVO_RESOURCE_DIR");
    EXPECT_EQ(image.pixelColor(98, 98), QColor(0, 100, 200));
    EXPECT_EQ(image.pixelColor(2, 98).alpha(), 0);
}
