// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "companion/soft_reminder_bubble.h"
#include "platform/linux/window_pinning.h"
#include "shell/companion_panel.h"
#include "window_manager.h"

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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

namespace
{

// Input as the X server takes it from the user's devices: the window manager sees it and
// the server sends the keys to the window that has the input focus.
void clickAt(Display *display, QPoint global)
{
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

// Lower-case letters and spaces: no shift is pressed.
void typeKeys(Display *display, const char *text)
{
    for (const char *c = text; *c; ++c) {
        const char name[2] = { *c, 0 };
        const KeySym symbol = *c == ' ' ? XK_space : XStringToKeysym(name);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);
}

} // namespace

// The user types in one window while a visit shows, clicks the panel and types on: the
// click answers the visit, the keys still land where the user was typing and none of
// them answers the visit.
TEST(CompanionPanelTest, AClickLeavesTheKeyboardWithTheWindowTheUserTypesIn)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    Display *display = x11Display();
    WindowManager manager(display);
    if (const QString failure = manager.start(); !failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();

    QLineEdit typing;
    typing.setGeometry(40, 400, 400, 40);
    typing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&typing));
    typing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));
    typing.setFocus();
    const Window typingWindow = static_cast<Window>(typing.winId());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == typingWindow;
    }));
    typeKeys(display, "hello");
    ASSERT_TRUE(QTest::qWaitFor([&] { return typing.text() == QLatin1String("hello"); }))
        << typing.text().toStdString();

    QStringList answers;
    CompanionPanel panel(&WindowPinning::pinToAllWorkspaces);
    auto *bubble = new SoftReminderBubble(
        QStringLiteral("Time for a glass of water."), QStringLiteral("Later"), true,
        [&] { answers << "okay"; }, [&] { answers << "later"; }, [&] { answers << "close"; });
    panel.setContent(bubble);
    panel.setGeometry(500, 0, 300, bubble->heightForWidth(300));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // What the window manager reads: the panel takes no input focus.
    XWMHints *hints = XGetWMHints(display, static_cast<Window>(panel.winId()));
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->flags & InputHint);
    EXPECT_FALSE(hints->input);
    XFree(hints);

    QAbstractButton *later = nullptr;
    for (QAbstractButton *button : bubble->findChildren<QAbstractButton *>())
        if (button->accessibleName() == QLatin1String("Later"))
            later = button;
    ASSERT_NE(later, nullptr);
    clickAt(display, later->mapToGlobal(later->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }))
        << "the click never reached the button";
    typeKeys(display, " world");
    EXPECT_TRUE(QTest::qWaitFor([&] { return typing.text() == QLatin1String("hello world"); }))
        << typing.text().toStdString();
    EXPECT_EQ(answers, QStringList { QStringLiteral("later") });
    EXPECT_EQ(QApplication::activeWindow(), &typing);
    EXPECT_TRUE(typing.hasFocus());
    panel.setContent(nullptr);
    delete bubble;
}
