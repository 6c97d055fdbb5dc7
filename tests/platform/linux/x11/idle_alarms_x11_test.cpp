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

// The alarms report nothing under the threshold, the idle time once past it, the exact
// last input when it ends, and nothing again after that.
TEST(IdleAlarmsTest, FollowTheServersIdleCounter)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    resetIdle(display);
    auto source = createX11IdleAlarms(0.5);
    if (!source) {
        XCloseDisplay(display);
        GTEST_SKIP() << "this X server has no IDLETIME counter";
    }
    EXPECT_EQ(source->idleSeconds(), 0.0);

    QTest::qWait(1500);
    const double idle = source->idleSeconds();
    EXPECT_GE(idle, 1.0);
    EXPECT_LT(idle, 10.0);
    QTest::qWait(300);
    EXPECT_GT(source->idleSeconds(), idle); // counted on without asking the server

    resetIdle(display);
    QTest::qWait(100);
    const double ended = source->idleSeconds();
    EXPECT_LT(ended, 0.5); // the last input, read once
    EXPECT_EQ(source->idleSeconds(), 0.0);
    XCloseDisplay(display);
}
