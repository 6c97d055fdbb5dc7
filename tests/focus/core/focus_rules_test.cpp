// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "focus/core/focus_rules.h"

namespace
{

TEST(FocusRulesTest, TextsAndProgress)
{
    EXPECT_EQ(FocusRules::lengthText(25), QStringLiteral("25:00"));
    EXPECT_EQ(FocusRules::lengthText(5), QStringLiteral("05:00"));
    EXPECT_EQ(FocusRules::lengthText(60), QStringLiteral("60:00"));
    EXPECT_EQ(FocusRules::chipText(25), QStringLiteral("25 min"));

    struct Case {
        qint64 remaining, minutes;
        double expected;
    };
    const Case cases[] = {
        { 900, 25, 0.4 }, // ten minutes into 25
        { 0, 25, 1.0 }, // reached the end before the tick completed it
        { 1500, 25, 0.0 }, // just started
        { 1500, 0, 0.0 }, // damaged length: would be 1 − 1500, clamped
        { 60, -5, 0.0 }, // negative length
        { -30, 25, 1.0 }, // never below zero remaining
        { 1, 0, 0.0 },
    };
    for (const auto &c : cases)
        EXPECT_NEAR(FocusRules::progress(c.remaining, c.minutes), c.expected, 1e-9)
            << c.remaining << " of " << c.minutes;
}

} // namespace
