// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include "mainwindow/main_view.h"
#include "platform/user_defaults.h"
#include "shell/dashboard_window.h"
#include "shell/window_frame.h"
#include "window_manager.h"

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

static void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace
{

// Each wait ends as soon as the manager has acted; a loaded machine can take seconds.
constexpr int kLoadedMachineWait = 20000;

// A dock window whose struts leave `free` in the middle of the screen, as panels on every
// edge of a larger screen would: the manager's free area is then that of a screen of that
// size (openbox takes no strut wider than half the screen, so one edge would not do). Its
// own connection takes it away when it closes.
class Struts
{
public:
    Struts(const QSize &screen, const QSize &free)
        : m_display(XOpenDisplay(nullptr))
        , m_free(QPoint((screen.width() - free.width()) / 2, (screen.height() - free.height()) / 2),
              free)
    {
        if (!m_display)
            return;
        const long right = screen.width() - m_free.right() - 1;
        const long bottom = screen.height() - m_free.bottom() - 1;
        const long height = screen.height() - 1, width = screen.width() - 1;
        // left, right, top, bottom, then where each runs along its edge.
        const long partial[12] = { m_free.left(), right, m_free.top(), bottom, 0, height, 0, height,
            0, width, 0, width };
        const Window window
            = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        Atom dockType = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False),
            XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&dockType), 1);
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_STRUT_PARTIAL", False),
            XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(partial), 12);
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_STRUT", False),
            XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(partial), 4);
        // A manager that has only just started may drop the first request: asked again.
        for (int attempt = 0; attempt < 20; ++attempt) {
            XMapWindow(m_display, window);
            XSync(m_display, False);
            if (QTest::qWaitFor([&] { return viewable(window); }, 500))
                break;
        }
    }
    ~Struts()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Struts(const Struts &) = delete;
    Struts &operator=(const Struts &) = delete;

    QRect free() const { return m_free; }

private:
    bool viewable(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes)
            && attributes.map_state == IsViewable;
    }

    Display *m_display;
    QRect m_free;
};

// The frame as the X server has it: the top-level window that holds the client.
QRect managerFrame(Display *display, Window client)
{
    Window window = client;
    for (;;) {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root)
            break;
        window = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    const int border = attributes.border_width;
    return QRect(
        attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border);
}

} // namespace

// Under a real window manager, on the free area of a 1366 × 768 and of a 640 × 480
// screen: the whole frame, title bar included, opens inside it, at the first start and
// at the next one, which opens it where the first left it; and the least size the window
// may take fits there with its frame.
TEST(DashboardWindowX11, TheWholeFrameOpensInsideTheFreeArea)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
        << "needs an X server: tools/test.sh runs these under Xvfb";
    Display *display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    WindowManager manager(display);
    if (const QString failure = manager.start(); !failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize whole = screen->geometry().size();

    for (const QSize free : { QSize(1366, 768), QSize(640, 480) }) {
        SCOPED_TRACE(free.width());
        ASSERT_TRUE(whole.width() >= free.width() && whole.height() >= free.height());
        const Struts struts(whole, free);
        const QRect available = struts.free();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return screen->availableGeometry() == available; }, kLoadedMachineWait))
            << "the window manager left " << screen->availableGeometry().width() << " × "
            << screen->availableGeometry().height() << " free";

        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
        QRect first;
        for (const char *start : { "first start", "next start" }) {
            SCOPED_TRACE(start);
            DashboardWindow window(defaults);
            auto *content = new QWidget;
            content->setMinimumSize(MainView::kMinimumWidth, MainView::kMinimumHeight);
            window.setContent(content);
            window.placeInitially();
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kLoadedMachineWait));
            const auto frame = [&] { return managerFrame(display, Window(window.winId())); };
            // Once the manager has drawn the frame where the window asked for it last.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return window.frameGeometry() != window.geometry()
                        && frame() == window.frameGeometry() && available.contains(frame());
                },
                kLoadedMachineWait))
                << "frame at " << frame().x() << ", " << frame().y() << ", " << frame().width()
                << " × " << frame().height();
            const QRect inner = window.geometry();
            const QRect outer = window.frameGeometry();
            const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom());
            EXPECT_GT(margins.top(), 0) << "a title bar";
            const QSize least = window.minimumSize().grownBy(margins);
            EXPECT_TRUE(least.width() <= free.width() && least.height() <= free.height())
                << least.width() << " × " << least.height();
            // The next start opens the window where the first left it.
            if (first.isNull())
                first = frame();
            else
                EXPECT_EQ(frame(), first);
            window.saveFrame();
        }
    }
}
