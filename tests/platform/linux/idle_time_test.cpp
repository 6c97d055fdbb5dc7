// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "platform/linux/system_idle_time.h"

// Whatever the desktop (here usually none), the reading is a finite number of seconds
// and never negative, and reading it does not block.
TEST(IdleTime, SystemReadingDegradesToAFiniteValue)
{
    auto source = createSystemIdleTime();
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 3; ++i) {
        const double seconds = source->idleSeconds();
        EXPECT_TRUE(std::isfinite(seconds));
        EXPECT_GE(seconds, 0.0);
    }
}
