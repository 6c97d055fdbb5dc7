// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/document/preferences.h"

// One rule for the volume: what a setter takes, what plays, and what a save mends.
TEST(PreferencesVolume, SetPlayedAndMendedByOneRule)
{
    // Each case pairs a stored volume with whether a setter accepts it, the level played from it,
    // and what limitVolume leaves stored; for example -0.2 plays and is mended to 0.0, while NaN
    // plays 0.5 and is cleared as if nothing had been stored.
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> stored;
        bool settable;
        double played;
        std::optional<double> mended;
    };
    const Case cases[] = {
        { std::nullopt, false, 0.5, std::nullopt },
        { 0.3, true, 0.3, 0.3 },
        { 0.0, true, 0.0, 0.0 },
        { 1.0, true, 1.0, 1.0 },
        { -0.2, false, 0.0, 0.0 },
        { 7.0, false, 1.0, 1.0 },
        { infinity, false, 1.0, 1.0 },
        { nan, false, 0.5, std::nullopt },
    };
    for (const Case &c : cases) {
        // A missing value traces as -99, which no case stores, so every failure still names its
        // case.
        SCOPED_TRACE(c.stored ? *c.stored : -99);
        if (c.stored) {
            EXPECT_EQ(Preferences::isVolume(*c.stored), c.settable);
        }
        Preferences preferences;
        preferences.soundVolume = c.stored;
        EXPECT_EQ(preferences.volume(), c.played);
        const bool changed = preferences.limitVolume();
        EXPECT_EQ(preferences.soundVolume, c.mended);
        EXPECT_EQ(changed, c.stored && !c.settable);
        // A second call must find nothing left to mend.
        EXPECT_FALSE(preferences.limitVolume());
    }
}
