// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/character/character_reaction.h"
#include "model/motion/character_motion.h"
#include "model/motion/companion_scene_motion.h"
#include "non_finite.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Resolves with no message and the curious emotion. An unknown id falls back to the emotion's own
// reaction, as the sleepy case further down shows.
const CharacterReaction &reaction(const QString &id)
{
    return CharacterReaction::resolve(std::nullopt, Emotion::curious, id);
}

// By default the pose is taken while not waiting and with animation on, the case that most tests
// need.
CompanionScenePose poseOf(
    const QString &id, double elapsed, bool waiting = false, bool animated = true)
{
    return CompanionSceneMotion::pose(reaction(id), waiting, elapsed, animated);
}

} // namespace

TEST(CompanionSceneMotion, FramesAtElapsedTimes)
{
    struct Case {
        QString id;
        bool waiting;
        double elapsed;
        int frame;
        bool flash;
    };
    // The waiting focus cases follow a 5 s loop: frame 1 starts at 4.4 s, so 4.39 is still 0 and
    // 9.5 (4.5 into the second loop) is frame 1 again. The burst's second loop starts at 0.7 + 0.8
    // = 1.5 s, which is why 1.53 and 1.56 repeat frames 1 and 2. The calm-tea case at 2.42 + 0.5
    // matches the one at 0.5, one 2.42 s loop later.
    const QList<Case> cases = {
        // Waiting out a focus session: frames 1, 2, 3 for 0.2 s each, every 5 s.
        { u"focus"_s, true, 0.0, 0, false },
        { u"focus"_s, true, 4.39, 0, false },
        { u"focus"_s, true, 4.5, 1, false },
        { u"focus"_s, true, 4.7, 2, false },
        { u"focus"_s, true, 4.9, 3, false },
        { u"focus"_s, true, 5.1, 0, false },
        { u"focus"_s, true, 9.5, 1, false },
        // The focus burst: 0.7 s lead, then every 0.8 s frames 1..7 with the flash on 2.
        { u"focus"_s, false, 0.5, 0, false },
        { u"focus"_s, false, 0.7, 1, false },
        { u"focus"_s, false, 0.76, 2, true },
        { u"focus"_s, false, 0.81, 3, false },
        { u"focus"_s, false, 1.06, 7, false },
        { u"focus"_s, false, 1.2, 0, false },
        { u"focus"_s, false, 1.53, 1, false },
        { u"focus"_s, false, 1.56, 2, true },
        { u"water"_s, false, 0.0, 0, false },
        { u"water"_s, false, 0.9, 1, false },
        { u"water"_s, false, 1.5, 2, false },
        { u"water"_s, false, 2.05, 3, false },
        { u"water"_s, false, 2.2, 4, false },
        { u"water"_s, false, 2.3, 5, false },
        { u"water"_s, false, 3.0, 6, false },
        { u"water"_s, false, 3.6, 7, false },
        { u"water"_s, false, 3.9, 0, false },
        { u"water"_s, false, 5.9, 1, false },
        { u"calm-tea"_s, false, 0.0, 0, false },
        { u"calm-tea"_s, false, 0.5, 1, false },
        { u"calm-tea"_s, false, 2.0, 7, false },
        { u"calm-tea"_s, false, 2.5, 0, false },
        { u"calm-tea"_s, false, 2.42 + 0.5, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " at " + std::to_string(c.elapsed)
            + (c.waiting ? " waiting" : ""));
        const CompanionScenePose pose = poseOf(c.id, c.elapsed, c.waiting);
        EXPECT_EQ(pose.frame, c.frame);
        EXPECT_EQ(pose.flash, c.flash);
        // None of these reactions or times ever sets the alternate flag.
        EXPECT_FALSE(pose.alternate);
    }
}

TEST(CompanionSceneMotion, SheetsAndGrids)
{
    // Waiting out a focus session uses a separate quiet sheet of four frames in a single row.
    const CompanionScenePose quiet = poseOf(u"focus"_s, 4.5, true);
    EXPECT_EQ(quiet.sheet, u"KelvoUnified-focus-quiet"_s);
    EXPECT_EQ(quiet.columns, 4);
    EXPECT_EQ(quiet.rows, 1);

    // Waiting with any other reaction: frame 0 of its own 4 × 2 sheet, whatever the time.
    for (const double t : { 0.0, 0.5, 2.0, 4.5, 100.0 }) {
        EXPECT_EQ(poseOf(u"water"_s, t, true),
            (CompanionScenePose { u"KelvoUnified-water"_s, 4, 2, 0, false, false }));
    }
    // Not animated: frame 0 of the reaction's sheet.
    EXPECT_EQ(poseOf(u"focus"_s, 0.76, false, false),
        (CompanionScenePose { u"KelvoUnified-focus"_s, 4, 2, 0, false, false }));
    // Turning animation off freezes the waiting focus scene on frame 0 too, even at a time when it
    // would show frame 1.
    EXPECT_EQ(poseOf(u"focus"_s, 4.5, true, false).frame, 0);

    // A focus visit without a reaction id resolves to the legacy "focus" reaction.
    const CompanionScenePose focusVisit = CompanionSceneMotion::pose(
        CharacterReaction::resolve(KelvoMessage::focus, Emotion::approving, std::nullopt), false,
        0.0, true);
    EXPECT_EQ(focusVisit.sheet, u"KelvoUnified-focus"_s);
    // An unknown id falls back to the emotion's reaction.
    EXPECT_EQ(
        CompanionSceneMotion::pose(
            CharacterReaction::resolve(std::nullopt, Emotion::sleepy, u"gone"_s), false, 0.0, true)
            .sheet,
        u"KelvoUnified-sleepy"_s);
}

TEST(CompanionSceneMotion, TimesTheClockCannotProduceShowAFrameWithoutFailing)
{
    for (const QString &id : { u"focus"_s, u"water"_s, u"calm-tea"_s }) {
        for (const bool waiting : { false, true }) {
            // Negative, NaN and infinite times all fall back to frame 0 rather than failing,
            // whichever reaction and waiting state is used.
            for (const double t : { -1.0, -1e300, kNaN, kInf, -kInf }) {
                SCOPED_TRACE(id.toStdString() + " " + std::to_string(t));
                EXPECT_EQ(poseOf(id, t, waiting).frame, 0);
            }
            // Huge but finite times stay inside the sheet.
            for (const double t : { 1e18, 9.3e18, 1e300, std::numeric_limits<double>::max() }) {
                // Times far beyond any loop, up to the largest double, must still give a frame
                // between 0 and 7.
                const int frame = poseOf(id, t, waiting).frame;
                EXPECT_GE(frame, 0);
                EXPECT_LE(frame, 7);
            }
        }
    }
}

TEST(CompanionSceneMotion, NextChangeIsTheFirstMomentThePictureMoves)
{
    struct Case {
        QString id;
        bool waiting;
    };
    const QList<Case> cases = { { u"focus"_s, true }, { u"focus"_s, false }, { u"water"_s, false },
        { u"calm-tea"_s, false }, { u"dancing"_s, false } };
    for (const Case &c : cases) {
        // The test samples from -0.3 s to 11 s in 0.0137 s steps. At each sample it checks that
        // the pose does not change at any 1 ms step before the reported next change (stopping 1e-5
        // short, to allow for rounding) and that it does change exactly at that moment. ASSERT
        // ends the sweep at the first miss, so one failure does not turn into thousands.
        for (double t = -0.3; t < 11; t += 0.0137) {
            SCOPED_TRACE(
                c.id.toStdString() + " at " + std::to_string(t) + (c.waiting ? " waiting" : ""));
            const std::optional<double> next
                = CompanionSceneMotion::nextChange(reaction(c.id), c.waiting, t, true);
            ASSERT_TRUE(next.has_value());
            ASSERT_GT(*next, 0);
            const CompanionScenePose shown = poseOf(c.id, t, c.waiting);
            // Nothing moves before it, in 1 ms steps, and something does at it.
            for (double d = 0.001; d < *next - 1e-5; d += 0.001)
                ASSERT_EQ(poseOf(c.id, t + d, c.waiting), shown) << "missed a change at +" << d;
            EXPECT_NE(poseOf(c.id, t + *next, c.waiting), shown);
        }
    }

    // Holds are slept through: calm-tea shows frame 0 for two steps, frame 7 for two.
    EXPECT_NEAR(
        *CompanionSceneMotion::nextChange(reaction(u"calm-tea"_s), false, 0.0, true), 0.44, 1e-5);
    EXPECT_NEAR(*CompanionSceneMotion::nextChange(reaction(u"calm-tea"_s), false, 1.77, true),
        2.2 - 1.77, 1e-5);
    // Waiting out a focus session: still until 4.4 s into its 5-second loop.
    EXPECT_NEAR(
        *CompanionSceneMotion::nextChange(reaction(u"focus"_s), true, 5.2, true), 4.2, 1e-5);
}

TEST(CompanionSceneMotion, StillPicturesHaveNoNextChange)
{
    // The lambda takes the time before the waiting flag, which is the reverse of nextChange's own
    // order.
    const auto next = [](const QString &id, double t, bool waiting, bool animated) {
        return CompanionSceneMotion::nextChange(reaction(id), waiting, t, animated);
    };
    // There is no next change when animation is off, when waiting with any reaction but focus, or
    // when the time is NaN or infinite.
    EXPECT_EQ(next(u"calm-tea"_s, 1.0, false, false), std::nullopt) << "not animated";
    EXPECT_EQ(next(u"water"_s, 1.0, true, true), std::nullopt) << "waiting, not the focus scene";
    for (const double t : { kNaN, kInf, -kInf })
        EXPECT_EQ(next(u"calm-tea"_s, t, false, true), std::nullopt);
    // Times too large to step through still answer, without looping for ever.
    for (const double t : { 1e18, 1e300, std::numeric_limits<double>::max() }) {
        // At these sizes the answer may be empty, but if one is given it must be positive. The
        // call must also return rather than step loop by loop.
        const std::optional<double> later = next(u"water"_s, t, false, true);
        EXPECT_TRUE(!later || *later > 0);
    }
}

TEST(CharacterMotion, PulseEnvelope)
{
    struct Case {
        double t;
        double value;
    };
    // start 1, attack 0.5, hold 1, release 2
    for (const Case &c : QList<Case> { { 0.5, 0 }, { 1.0, 0 }, { 1.25, 0.5 }, { 1.5, 1 },
             { 2.49, 1 }, { 2.5, 1 }, { 3.5, 0.5 }, { 4.5, 0 }, { 10, 0 } }) {
        // The parameters, per the comment above, are start 1, attack 0.5, hold 1 and release 2.
        // The value is 0 up to 1 s, rises linearly to 0.5 at 1.25 and to 1 at 1.5, holds 1 until
        // 2.5, then falls linearly to 0.5 at 3.5 and to 0 at 4.5.
        EXPECT_NEAR(CharacterMotion::pulse(c.t, 1, 0.5, 1, 2), c.value, 1e-12) << c.t;
    }
}

TEST(CharacterMotion, BlinkGlanceBreatheAndNod)
{
    // With the third argument true, every field equals the default-constructed pose, whatever the
    // time or emotion.
    EXPECT_EQ(CharacterMotion::pose(2.7, Emotion::curious, true), CharacterPose {});
    EXPECT_EQ(CharacterMotion::pose(12.0, Emotion::approving, true), CharacterPose {});

    // A blink at both 2.7 and 16.7 points to a 14 s cycle. At 2.85 the curious blink is already
    // over while the sleepy one is still closed, so sleepy blinks last longer.
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(2.7, Emotion::curious, false).blink, 1);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(16.7, Emotion::curious, false).blink, 1);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(2.85, Emotion::curious, false).blink, 0);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(2.85, Emotion::sleepy, false).blink, 1);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(7.0, Emotion::curious, false).blink, 1);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(0.0, Emotion::curious, false).blink, 0);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(10.5, Emotion::curious, false).glance, 1);
    EXPECT_DOUBLE_EQ(CharacterMotion::pose(12.0, Emotion::curious, false).glance, 0);

    // Breathing runs on the unwrapped time: a quarter period is the peak.
    EXPECT_NEAR(CharacterMotion::pose(4.5 / 4, Emotion::curious, false).breathe, 1, 1e-12);
    EXPECT_NEAR(CharacterMotion::pose(5.5 / 4, Emotion::sleepy, false).breathe, 1, 1e-12);
    EXPECT_NEAR(CharacterMotion::pose(14 + 4.5 / 4, Emotion::curious, false).breathe,
        std::sin(2 * (14 + 4.5 / 4) * std::numbers::pi / 4.5), 1e-12);

    // Nod at the top of its envelope (c = 0.87, m = 1).
    const double c = 0.87;
    // At c = 0.87 the envelope is 1, so each emotion's nod shows its raw form: approving 2,
    // curious 0.5, scolding and annoyed sin(9c), and amused sin(12c) × 1.3.
    EXPECT_NEAR(CharacterMotion::pose(c, Emotion::approving, false).nod, 2, 1e-12);
    EXPECT_NEAR(CharacterMotion::pose(c, Emotion::curious, false).nod, 0.5, 1e-12);
    EXPECT_NEAR(CharacterMotion::pose(c, Emotion::scolding, false).nod, std::sin(9 * c), 1e-12);
    EXPECT_NEAR(CharacterMotion::pose(c, Emotion::annoyed, false).nod, std::sin(9 * c), 1e-12);
    EXPECT_NEAR(
        CharacterMotion::pose(c, Emotion::amused, false).nod, std::sin(12 * c) * 1.3, 1e-12);

    // A negative, NaN or infinite time must still give a finite breathe value and no blink.
    for (const double t : { -3.0, kNaN, kInf }) {
        const CharacterPose pose = CharacterMotion::pose(t, Emotion::amused, false);
        EXPECT_TRUE(std::isfinite(pose.breathe)) << t;
        EXPECT_EQ(pose.blink, 0) << t;
    }
}

TEST(EmotionAccess, AnimatesOnlyWhenEnabledWithoutReducedMotion)
{
    // Animation runs only when the first argument is true and the second is false.
    EXPECT_TRUE(EmotionAccess::animates(true, false));
    EXPECT_FALSE(EmotionAccess::animates(true, true));
    EXPECT_FALSE(EmotionAccess::animates(false, false));
}
