/*
 * Checks how CompanionPanel sets itself up as a window: a frameless, always-on-top, translucent
 * tool window that shows without taking focus and stretches its content to its own size. A second
 * test reads the panel's window-manager state properties back from the X server with raw Xlib
 * calls, so it runs only on the xcb platform and is skipped elsewhere.
 */
#include "companion/companion_panel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>

TEST(CompanionPanelTest, FloatsFramelessAndTranslucent)
{
    CompanionPanel panel;
    const Qt::WindowFlags flags = panel.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.isWindow());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));

    auto *content = new QLabel(QStringLiteral("content"));
    panel.setContent(content);
    panel.resize(500, 185);
    panel.show();
    EXPECT_EQ(content->geometry(), QRect(0, 0, 500, 185));
    // The test owns the label: it detaches it from the panel with setContent(nullptr) before
    // deleting it.
    panel.setContent(nullptr);
    delete content;
}

// Run the tests with QT_QPA_PLATFORM=xcb under Xvfb to check the window states.
TEST(CompanionPanelTest, AsksX11ForEveryWorkspaceAndAbove)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    CompanionPanel panel;
    panel.resize(260, 300);
    panel.show();
    // The properties are only checked once the window is exposed, i.e. mapped on the server.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11->display();
    const auto id = static_cast<Window>(panel.winId());
    auto atomsOf = [&](const char *property) {
        QList<Atom> result;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char *data = nullptr;
        // Reads at most 64 longs of the property without deleting it. The buffer Xlib allocates is
        // released with XFree whenever data comes back.
        if (XGetWindowProperty(display, id, XInternAtom(display, property, False), 0, 64, False,
                AnyPropertyType, &type, &format, &count, &remaining, &data)
                == Success
            && data) {
            const auto *values = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                result.append(Atom(values[i]));
            XFree(data);
        }
        return result;
    };
    const QList<Atom> states = atomsOf("_NET_WM_STATE");
    EXPECT_TRUE(states.contains(XInternAtom(display, "_NET_WM_STATE_STICKY", False)));
    EXPECT_TRUE(states.contains(XInternAtom(display, "_NET_WM_STATE_ABOVE", False)));
    // Xlib hands 32-bit values back sign-extended in longs.
    const QList<Atom> desktop = atomsOf("_NET_WM_DESKTOP");
    ASSERT_EQ(desktop.size(), 1);
    // Under the EWMH standard, desktop 0xFFFFFFFF means every desktop. Masking to 32 bits drops
    // the sign-extended upper half.
    EXPECT_EQ(desktop[0] & 0xFFFFFFFFu, 0xFFFFFFFFu);
}
