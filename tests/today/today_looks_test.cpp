// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "today/today_looks.h"
#include "ui/theme/theme.h"

namespace
{

// Indices 0, 1 and 2 each get their own icon and index 3 wraps back to the first, so the style
// repeats every three rows; that is why rows 1 and 4 share a tint.
TEST(TodayLooksTest, PriorityRowsCycleEveryThree)
{
    EXPECT_EQ(TodayLooks::priorityRowStyle(0).icon, QStringLiteral("briefcase.fill"));
    EXPECT_EQ(TodayLooks::priorityRowStyle(1).icon, QStringLiteral("doc.text.fill"));
    EXPECT_EQ(TodayLooks::priorityRowStyle(2).icon, QStringLiteral("bubble.left.fill"));
    EXPECT_EQ(TodayLooks::priorityRowStyle(3).icon, QStringLiteral("briefcase.fill"));
    EXPECT_EQ(TodayLooks::priorityRowStyle(1).tint, TodayLooks::priorityRowStyle(4).tint);
}

TEST(TodayLooksTest, ReminderTintByBuiltInId)
{
    // Each built-in id here maps to a theme colour, with "sleepy" and "evening" both purple; an id
    // with no mapping of its own ("stretch") and a missing id both fall back to the accent.
    EXPECT_EQ(TodayLooks::reminderTint(QStringLiteral("water")), Theme::blue());
    EXPECT_EQ(TodayLooks::reminderTint(QStringLiteral("eyes")), Theme::orange());
    EXPECT_EQ(TodayLooks::reminderTint(QStringLiteral("sleepy")), Theme::purple());
    EXPECT_EQ(TodayLooks::reminderTint(QStringLiteral("evening")), Theme::purple());
    EXPECT_EQ(TodayLooks::reminderTint(QStringLiteral("stretch")), Theme::accent());
    EXPECT_EQ(TodayLooks::reminderTint(std::nullopt), Theme::accent());
}

} // namespace
