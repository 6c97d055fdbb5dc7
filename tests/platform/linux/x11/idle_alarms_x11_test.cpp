// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <gtest/gtest.h>

#include "platform/linux/system_idle_time.h"

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>

namespace
{

// What a key press does to the server's idle counter.
void resetIdle(Display *display)
{
    XResetScreenSaver(display);
    XSync(display, False);
}

} // namespace

// The alarms report nothing under the threshold, the idle time once past it, counted on by
// the steady clock alone, the exact last input when it ends, and nothing again after that.
// Only the server's own alarms are awaited; the time between them is stepped.
TEST(IdleAlarmsTest, FollowTheServersIdleCounter)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    resetIdle(display);
    double steady = 100.0;
    const SteadySeconds clock = [&steady] { return steady; };
    auto waiting = createX11IdleAlarms(60.0, clock);
    if (!waiting) {
        XCloseDisplay(display);
        GTEST_SKIP() << "this X server has no IDLETIME counter";
    }
    auto source = createX11IdleAlarms(0.5, clock);
    ASSERT_TRUE(source);

    QTRY_VERIFY(source->idleSeconds() > 0.0); // the server's alarm, past half a second
    const double idle = source->idleSeconds();
    EXPECT_GE(idle, 0.5);
    EXPECT_LT(idle, 10.0);
    steady += 1.5;
    EXPECT_DOUBLE_EQ(source->idleSeconds(), idle + 1.5); // counted on without the server
    EXPECT_EQ(waiting->idleSeconds(), 0.0); // a stepped clock alone is no idle time

    resetIdle(display);
    double ended = 0.0;
    QTRY_VERIFY((ended = source->idleSeconds()) < idle + 1.5);
    EXPECT_LT(ended, 0.5); // the last input, read once
    EXPECT_EQ(source->idleSeconds(), 0.0);
    XCloseDisplay(display);
}
