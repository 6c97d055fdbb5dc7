// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/document/saved_state.h"
#include "model/wellbeing/sleep_rules.h"

namespace
{

// Builds a break with only its bounds set; other fields keep their defaults.
IdleBreak spanning(double from, double to)
{
    IdleBreak entry;
    entry.started = Instant { from };
    entry.ended = Instant { to };
    return entry;
}

} // namespace

TEST(SleepRules, TheBreakInProgressIsAppendedAndTheListKeepsTheNewest500)
{
    SavedState state;
    QList<IdleBreak> full;
    for (int i = 0; i < 500; ++i)
        full.append(spanning(i * 10.0, i * 10.0 + 5));
    state.idleBreaks = full;
    // The break in progress is appended, then the oldest entries are dropped to keep 500.
    SleepRules::suspend(state, spanning(9000, 9400), Instant { 9400 });
    ASSERT_EQ(state.idleBreaks->size(), 500);
    // The first entry, started at 0, is gone, and the one started at 10 now leads.
    EXPECT_EQ(state.idleBreaks->front().started.seconds, 10.0); // the oldest went
    EXPECT_EQ(state.idleBreaks->back().started.seconds, 9000.0);
    EXPECT_EQ(state.sleepStarted, Instant { 9400 });

    SavedState empty; // an absent list counts as empty; no break in progress adds nothing
    SleepRules::suspend(empty, std::nullopt, Instant { 50 });
    // With nothing to add, the absent list stays absent instead of becoming empty.
    EXPECT_FALSE(empty.idleBreaks);
    SleepRules::suspend(empty, spanning(1, 2), Instant { 60 });
    EXPECT_EQ(empty.idleBreaks->size(), 1);
}

TEST(SleepRules, SleepThenPowerOffThenWakeRecordsOneIntervalFromTheLaterTime)
{
    SavedState state;
    SleepRules::suspend(state, std::nullopt, Instant { 100 });
    // A second suspend moves the start to 160, so a sleep followed by a power-off becomes one
    // interval.
    SleepRules::suspend(state, std::nullopt, Instant { 160 });
    EXPECT_TRUE(SleepRules::resume(state, Instant { 1000 }));
    ASSERT_TRUE(state.sleepIntervals);
    ASSERT_EQ(state.sleepIntervals->size(), 1);
    EXPECT_EQ(state.sleepIntervals->front().started, Instant { 160 });
    EXPECT_EQ(state.sleepIntervals->front().ended, Instant { 1000 });
    EXPECT_FALSE(state.sleepIntervals->front().reviewed);
    // Resuming clears the start, so a later resume without a suspend records nothing.
    EXPECT_FALSE(state.sleepStarted);
}

TEST(SleepRules, AWakeWithoutASleepStartRecordsNothing)
{
    SavedState state;
    EXPECT_FALSE(SleepRules::resume(state, Instant { 1000 }));
    EXPECT_FALSE(state.sleepIntervals);
}

TEST(SleepRules, SleepIntervalsKeepTheNewest500)
{
    SavedState state;
    QList<IdleBreak> full;
    for (int i = 0; i < 500; ++i)
        full.append(spanning(i, i + 0.5));
    state.sleepIntervals = full;
    state.sleepStarted = Instant { 600 };
    // The new interval from 600 to 700 is appended, and the one started at 0 is dropped.
    EXPECT_TRUE(SleepRules::resume(state, Instant { 700 }));
    ASSERT_EQ(state.sleepIntervals->size(), 500);
    EXPECT_EQ(state.sleepIntervals->front().started.seconds, 1.0);
    EXPECT_EQ(state.sleepIntervals->back().ended.seconds, 700.0);
}
