// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/document/saved_state.h"
#include "model/reminders/schedule_kind.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

// Each of the four kinds must come back from its raw name, and matching is case-sensitive, so
// "Clock" is rejected.
TEST(ScheduleKind, StoredByTheSameCaseNames)
{
    for (ScheduleKind kind : { ScheduleKind::interval, ScheduleKind::clock, ScheduleKind::weekly,
             ScheduleKind::monthly })
        EXPECT_EQ(ScheduleKinds::fromRawValue(QString(rawValue(kind))), kind);
    EXPECT_EQ(rawValue(ScheduleKind::clock), "clock"_L1);
    EXPECT_FALSE(ScheduleKinds::fromRawValue(u"Clock"));
}

// A kind of a newer version repeats at the interval and is written back as it came.
TEST(ScheduleKind, AnUnknownKindIsKeptThroughALoadAndASave)
{
    SavedState state = SavedState::fresh(Instant { 0 }, berlin());
    state.reminders.resize(1);
    // The unrecognised kind is stored as raw text; after a decode it leaves scheduleKind empty and
    // is kept in unknownScheduleKind.
    state.reminders[0].setStoredScheduleKind(u"yearly"_s);
    const auto bytes = state.encode();
    ASSERT_TRUE(bytes.ok());
    const auto decoded = SavedState::decode(*bytes);
    ASSERT_TRUE(decoded.ok());
    const Reminder &read = decoded->reminders.at(0);
    EXPECT_FALSE(read.scheduleKind);
    EXPECT_EQ(read.unknownScheduleKind, u"yearly"_s);
    EXPECT_FALSE(read.isClock());
    // Re-encoding the decoded state must give the same bytes, so the unknown kind survives a save.
    EXPECT_EQ(decoded->encode(), bytes);
}
