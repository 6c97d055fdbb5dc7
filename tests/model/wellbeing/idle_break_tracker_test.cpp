// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/wellbeing/idle_break_tracker.h"
#include "non_finite.h"

namespace
{

constexpr Instant kT0 { 800'000'000 };

struct Sample {
    double at; // seconds after kT0
    double idle;
};

// Feeds the samples in order; returns every break the tracker reported.
QList<IdleBreak> feed(IdleBreakTracker &tracker, const QList<Sample> &samples)
{
    QList<IdleBreak> found;
    for (const Sample &s : samples) {
        if (auto finished = tracker.sample(kT0 + s.at, s.idle))
            found.append(*finished);
    }
    return found;
}

QList<Sample> risingIdle(double from, double to)
{
    QList<Sample> samples;
    for (double i = from; i <= to; ++i)
        samples.append({ i, i });
    return samples;
}

} // namespace

TEST(IdleBreakTracker, ABreakOpensAfterFiveIdleMinutesAndEndsAtTheFirstInput)
{
    IdleBreakTracker tracker;
    EXPECT_TRUE(feed(tracker, risingIdle(0, 299)).isEmpty());
    EXPECT_FALSE(tracker.idleStarted());
    feed(tracker, { { 300, 300 } });
    EXPECT_EQ(tracker.idleStarted(), kT0);
    // Still away: the start does not move.
    feed(tracker, risingIdle(301, 900));
    EXPECT_EQ(tracker.idleStarted(), kT0);

    const QList<IdleBreak> found = feed(tracker, { { 901, 2 } });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].started, kT0);
    EXPECT_EQ(found[0].ended, kT0 + 899);
    EXPECT_FALSE(found[0].reviewed);
    EXPECT_FALSE(tracker.idleStarted());
    // Activity afterwards reports nothing more.
    EXPECT_TRUE(feed(tracker, { { 902, 0 }, { 903, 1 } }).isEmpty());
}

TEST(IdleBreakTracker, IdlenessBeforeObservationCountsFromTheFirstSample)
{
    IdleBreakTracker tracker;
    EXPECT_TRUE(feed(tracker, { { 0, 1200 } }).isEmpty());
    EXPECT_FALSE(tracker.idleStarted());
    EXPECT_EQ(tracker.observedSince(), kT0);
    feed(tracker, { { 299, 1499 } });
    EXPECT_FALSE(tracker.idleStarted());
    feed(tracker, { { 300, 1500 } });
    EXPECT_EQ(tracker.idleStarted(), kT0);
}

TEST(IdleBreakTracker, AShortOrInterruptedBreakIsDropped)
{
    // Opened at kT0 + 0 but the last input came 291 s in: shorter than five minutes.
    IdleBreakTracker tracker;
    feed(tracker, { { 0, 0 }, { 300, 300 } });
    ASSERT_TRUE(tracker.idleStarted());
    EXPECT_TRUE(feed(tracker, { { 301, 10 } }).isEmpty());
    EXPECT_FALSE(tracker.idleStarted());

    // The clock going back discards the break in progress and restarts observation.
    IdleBreakTracker back;
    feed(back, { { 0, 0 }, { 400, 400 } });
    ASSERT_TRUE(back.idleStarted());
    EXPECT_TRUE(feed(back, { { 100, 1 } }).isEmpty());
    EXPECT_FALSE(back.idleStarted());
    EXPECT_EQ(back.observedSince(), kT0 + 100);
    EXPECT_EQ(back.lastSample(), kT0 + 100);
    // A later return from idleness does not revive the discarded break.
    EXPECT_TRUE(feed(back, { { 101, 0 } }).isEmpty());
}

TEST(IdleBreakTracker, SamplesThatCannotBeIdleTimesChangeNothing)
{
    IdleBreakTracker tracker;
    feed(tracker, { { 0, 0 }, { 300, 300 } });
    const auto before
        = std::tuple(tracker.observedSince(), tracker.idleStarted(), tracker.lastSample());
    for (const double idle : { -1.0, -1e-9, kInf, -kInf, kNaN }) {
        EXPECT_FALSE(tracker.sample(kT0 + 500, idle)) << idle;
        EXPECT_EQ(std::tuple(tracker.observedSince(), tracker.idleStarted(), tracker.lastSample()),
            before)
            << idle;
    }
    EXPECT_FALSE(tracker.sample(Instant { kNaN }, 0));
    EXPECT_FALSE(tracker.sample(Instant { kInf }, 0));
    EXPECT_EQ(tracker.lastSample(), kT0 + 300);

    // Minus zero is zero idleness: the user is back.
    const QList<IdleBreak> found = feed(tracker, { { 600, -0.0 } });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].ended, kT0 + 600);
}

TEST(IdleBreakTracker, OngoingBreak)
{
    IdleBreakTracker tracker;
    EXPECT_FALSE(tracker.ongoing(kT0));
    feed(tracker, { { 0, 0 }, { 300, 300 } });
    const auto first = tracker.ongoing(kT0 + 450);
    const auto second = tracker.ongoing(kT0 + 450);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->started, kT0);
    EXPECT_EQ(first->ended, kT0 + 450);
    EXPECT_NE(first->id, second->id);
    // Asking does not change the tracker.
    EXPECT_EQ(tracker.idleStarted(), kT0);
}

// Below the threshold the tracker asks for no sample until the idleness could reach it;
// a break in progress, the clock set back or no sample yet want one every second.
TEST(IdleBreakTracker, WantsASampleOnlyWhenOneCouldOpenOrCloseABreak)
{
    IdleBreakTracker tracker;
    EXPECT_TRUE(tracker.wantsSample(kT0));
    tracker.sample(kT0, 100);
    EXPECT_FALSE(tracker.wantsSample(kT0 + 1));
    EXPECT_FALSE(tracker.wantsSample(kT0 + 199.5));
    EXPECT_TRUE(tracker.wantsSample(kT0 + 200));
    EXPECT_TRUE(tracker.wantsSample(kT0 - 1));

    // Read when wanted; nothing may start before five minutes were watched, so the tracker
    // asks every second until then, and the break starts where it would have.
    EXPECT_TRUE(feed(tracker, { { 200, 300 } }).isEmpty());
    EXPECT_TRUE(tracker.wantsSample(kT0 + 201));
    EXPECT_TRUE(feed(tracker, { { 300, 400 } }).isEmpty());
    ASSERT_TRUE(tracker.idleStarted().has_value());
    EXPECT_EQ(*tracker.idleStarted(), kT0);
    EXPECT_TRUE(tracker.wantsSample(kT0 + 301));

    const QList<IdleBreak> ended = feed(tracker, { { 360, 2 } });
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.first().ended, kT0 + 358);
    EXPECT_FALSE(tracker.wantsSample(kT0 + 361));
    EXPECT_TRUE(tracker.wantsSample(kT0 + 658));

    // A sample that is not a number leaves the tracker asking.
    IdleBreakTracker fresh;
    fresh.sample(kT0, kNaN);
    EXPECT_TRUE(fresh.wantsSample(kT0 + 1));
}
