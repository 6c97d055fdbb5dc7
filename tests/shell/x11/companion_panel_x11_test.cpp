#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/linux/window_pinning.h"
#include "shell/companion_panel.h"
#include "window_manager.h"

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>

namespace
{

Display *x11Display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

QList<Atom> atomsOf(const QWidget &window, const char *property)
{
    Display *display = x11Display();
    QList<Atom> result;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, static_cast<Window>(window.winId()),
            XInternAtom(display, property, False), 0, 64, False, AnyPropertyType, &type, &format,
            &count, &remaining, &data)
            == Success
        && data) {
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            result.append(Atom(values[i]));
        XFree(data);
    }
    return result;
}

} // namespace

// The window states as the window manager reads them from the X server.
TEST(CompanionPanelTest, AsksX11ForEveryWorkspaceAndAbove)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
        << "needs an X server: tools/test.sh runs these under Xvfb";
    CompanionPanel panel(&WindowPinning::pinToAllWorkspaces);
    panel.resize(260, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    Display *display = x11Display();
    auto atomsOf = [&](const char *property) { return ::atomsOf(panel, property); };
    const QList<Atom> states = atomsOf("_NET_WM_STATE");
    EXPECT_TRUE(states.contains(XInternAtom(display, "_NET_WM_STATE_STICKY", False)));
    EXPECT_TRUE(states.contains(XInternAtom(display, "_NET_WM_STATE_ABOVE", False)));
    // Xlib hands 32-bit values back sign-extended in longs.
    const QList<Atom> desktop = atomsOf("_NET_WM_DESKTOP");
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_EQ(desktop[0] & 0xFFFFFFFFu, 0xFFFFFFFFu);
}

// A visit appears while the user types elsewhere: the panel must not take the keyboard.
TEST(CompanionPanelTest, ShowsWithoutTakingTheKeyboard)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    QLineEdit typing;
    typing.resize(300, 40);
    typing.show();
    typing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));
    typing.setFocus();
    QTest::keyClicks(&typing, QStringLiteral("half a sen"));

    CompanionPanel panel(&WindowPinning::pinToAllWorkspaces);
    panel.resize(260, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &typing);
    EXPECT_TRUE(typing.hasFocus());
    QTest::keyClicks(&typing, QStringLiteral("tence"));
    EXPECT_EQ(typing.text(), QStringLiteral("half a sentence"));
}

// A visit is no task of the desktop: under a real window manager the panel stays out of
// the taskbar's list and the pager, as the manager itself records it, on every showing.
TEST(CompanionPanelTest, StaysOutOfTheTaskbarAndThePager)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    Display *display = x11Display();
    WindowManager manager(display);
    if (const QString failure = manager.start(); !failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();
    const Atom skipTaskbar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    const Atom skipPager = XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False);

    CompanionPanel panel(&WindowPinning::pinToAllWorkspaces);
    panel.resize(260, 300);
    for (const char *showing : { "first visit", "next visit" }) {
        SCOPED_TRACE(showing);
        panel.show();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(display, static_cast<Window>(panel.winId()), &attributes)
                && attributes.map_state == IsViewable;
        })) << "the window manager never mapped the panel";
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QList<Atom> states = atomsOf(panel, "_NET_WM_STATE");
            return states.contains(skipTaskbar) && states.contains(skipPager);
        }));
        panel.hide();
        // The next visit comes once the manager has let the panel go (and dropped its
        // states, as a withdrawn window has none).
        EXPECT_TRUE(QTest::qWaitFor([&] { return atomsOf(panel, "_NET_WM_STATE").isEmpty(); }));
    }
}
