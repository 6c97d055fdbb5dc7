// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "companion/panel_shape.h"
#include "platform/linux/window_pinning.h"
#include "platform/linux/x11_compositing.h"
#include "shell/companion_panel.h"

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace
{

Display *display()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

Atom compositorSelection()
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display()));
    return XInternAtom(display(), name.constData(), False);
}

// Whether the X server holds a bounding shape for the window: what the user sees cut.
bool shaped(QWidget &window)
{
    int bounding = 0, clip = 0, xb = 0, yb = 0, xc = 0, yc = 0;
    unsigned int wb = 0, hb = 0, wc = 0, hc = 0;
    XSync(display(), False);
    XShapeQueryExtents(display(), static_cast<Window>(window.winId()), &bounding, &xb, &yb, &wb,
        &hb, &clip, &xc, &yc, &wc, &hc);
    return bounding != 0;
}

} // namespace

// Xvfb runs no compositor: the panel is cut to what it draws. A compositor taking the
// selection (played here by a plain window) gives the panel back its translucency.
TEST(CompositingX11Test, ThePanelIsCutToItsShapeWhileNoCompositorRuns)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
        << "needs an X server: tools/test.sh runs these under Xvfb";
    if (XGetSelectionOwner(display(), compositorSelection()) != None)
        GTEST_SKIP() << "a compositor runs on this display";

    X11Compositing compositing;
    EXPECT_FALSE(compositing.active());

    CompanionPanel panel(&WindowPinning::pinToAllWorkspaces);
    panel.resize(600, 320);
    panel.setCompositing(&compositing);
    panel.setShape(PanelShape::region(QRectF(0, 0, 260, 274), QRectF(276, 82, 300, 200)));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(panel.mask().isEmpty());
    EXPECT_TRUE(shaped(panel));

    QSignalSpy changes(&compositing, &Compositing::changed);
    const Window owner
        = XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display(), compositorSelection(), owner, CurrentTime);
    XFlush(display());
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_TRUE(compositing.active());
    EXPECT_TRUE(panel.mask().isEmpty());
    EXPECT_FALSE(shaped(panel));

    XDestroyWindow(display(), owner);
    XFlush(display());
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_FALSE(compositing.active());
    EXPECT_TRUE(shaped(panel));
}
