// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "platform/linux/quit_signals.h"

TEST(QuitSignals, EveryQuitSignalAsksToQuitOnTheEventLoop)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        QuitSignals quitSignals;
        QSignalSpy asked(&quitSignals, &QuitSignals::quitRequested);
        EXPECT_FALSE(QuitSignals::requested());
        std::raise(signal);
        EXPECT_EQ(asked.count(), 0); // never inside the handler
        // Seen at once by a launch that is not yet running its event loop.
        EXPECT_TRUE(QuitSignals::requested());
        ASSERT_TRUE(asked.wait(3000)) << signal;
        EXPECT_EQ(asked.takeFirst().at(0).toInt(), signal);
    }
}

using QuitSignalsDeathTest = testing::Test;

TEST_F(QuitSignalsDeathTest, ASecondSignalDuringTheQuitPathEndsTheProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals quitSignals;
            std::raise(SIGTERM); // the quit path starts, and hangs
            std::fputs("still running after the first\n", stderr);
            std::raise(SIGTERM);
            std::fputs("still running after the second\n", stderr);
            std::exit(0);
        },
        testing::KilledBySignal(SIGTERM), "still running after the first\n$");
}
