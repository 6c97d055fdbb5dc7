// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/login_item.h"

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{

// Generous bounds on a loaded machine; a run that works takes a fraction of them.
constexpr int kStartMs = 60000;
constexpr int kQuitMs = 30000;

// The process that made `window`, as it told the X server; 0 when it did not say.
long windowProcess(Display *display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
            XA_CARDINAL, &type, &format, &count, &remaining, &data)
            == Success
        && data && count == 1 && format == 32)
        pid = *reinterpret_cast<long *>(data);
    if (data)
        XFree(data);
    return pid;
}

// Whether a window of process `pid` is on screen: a top-level window, or one a window
// manager's frame holds.
bool showsAWindow(Display *display, long pid, Window under, int depth = 2)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        shown = windowProcess(display, children[i]) == pid
            || (depth > 1 && showsAWindow(display, pid, children[i], depth - 1));
    }
    if (children)
        XFree(children);
    return shown;
}

// The program on this test's X server, with folders of its own and no session bus.
class Launches
{
public:
    Launches()
    {
        EXPECT_TRUE(m_dir.isValid());
        for (const char *folder : { "home", "data", "config", "cache", "run" })
            QDir(m_dir.path()).mkpath(folder);
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Launches()
    {
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(kQuitMs);
        }
    }

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_DATA_HOME", path("data"));
        // No installed Kelvo's menu entry, which keeps a build folder's run from writing its own.
        env.insert("XDG_DATA_DIRS", path("share"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path("no-bus"));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("LSAN_OPTIONS", env.value("LSAN_OPTIONS") + ":exitcode=0");
        return env;
    }

    // The first launch, once it listens for later ones and its launch steps after the
    // first frame ran (a run from the build folder then has entered itself in the menu).
    bool start(const QStringList &arguments)
    {
        m_first.setProcessEnvironment(environment());
        m_first.start(QStringLiteral(KELVO_PROGRAM), arguments);
        if (!m_first.waitForStarted(kStartMs))
            return false;
        const QString socket = path(QStringLiteral("run/kelvo-%1.socket").arg(::getuid()));
        return QTest::qWaitFor(
                   [&] {
                       return (QFileInfo::exists(socket)
                                  && QFileInfo::exists(path("data/applications")))
                           || m_first.state() == QProcess::NotRunning;
                   },
                   kStartMs)
            && m_first.state() == QProcess::Running;
    }

    // A later launch, to its end: its status and what it said.
    std::pair<int, QByteArray> again(const QStringList &arguments) const
    {
        QProcess later;
        later.setProcessEnvironment(environment());
        later.start(QStringLiteral(KELVO_PROGRAM), arguments);
        if (!later.waitForFinished(kQuitMs))
            return { -1, "still running" };
        return { later.exitCode(), later.readAllStandardError() };
    }

    long pid() const { return long(m_first.processId()); }
    QProcess &first() { return m_first; }

private:
    QTemporaryDir m_dir;
    QProcess m_first;
};

} // namespace

// The launch at login ("--background") starts in the tray with the window closed, and
// one while Kelvo runs leaves the window closed too; a launch by the user opens it,
// at the start and while Kelvo runs.
TEST(BackgroundLaunch, StartsWithTheWindowClosedUntilTheUserLaunchesKelvo)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const QString background = QStringLiteral("--") + LoginItem::backgroundOption();
    const auto shown = [&](long pid) {
        XSync(display, False);
        return showsAWindow(display, pid, DefaultRootWindow(display));
    };

    {
        Launches user;
        ASSERT_TRUE(user.start({})) << user.first().readAllStandardError().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(user.pid()); }, kStartMs));
    }

    Launches login;
    ASSERT_TRUE(login.start({ background })) << login.first().readAllStandardError().toStdString();
    const auto [status, said] = login.again({ background });
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_EQ(said, "Kelvo is already running.\n");
    // The running one answered the later launch: its event loop has turned since it
    // started, so a window it had been asked to show would be mapped by now.
    EXPECT_FALSE(shown(login.pid()));

    const auto [userStatus, userSaid] = login.again({});
    EXPECT_EQ(userStatus, 0) << userSaid.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(login.pid()); }, kStartMs));
    EXPECT_EQ(login.first().state(), QProcess::Running);
    XCloseDisplay(display);
}

namespace
{

// A small XEmbed system tray, as a panel runs one: it owns "_NET_SYSTEM_TRAY_S0", says so
// to every client (MANAGER) and takes note of the icons that ask to dock.
class XEmbedTray
{
public:
    explicit XEmbedTray(Display *display)
        : m_display(display)
        , m_selection(XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False))
        , m_opcode(XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False))
    {
    }
    ~XEmbedTray() { stop(); }

    void start()
    {
        const Window root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
        XClientMessageEvent announce {};
        announce.type = ClientMessage;
        announce.window = root;
        announce.message_type = XInternAtom(m_display, "MANAGER", False);
        announce.format = 32;
        announce.data.l[0] = CurrentTime;
        announce.data.l[1] = long(m_selection);
        announce.data.l[2] = long(m_window);
        XSendEvent(
            m_display, root, False, StructureNotifyMask, reinterpret_cast<XEvent *>(&announce));
        XSync(m_display, False);
    }

    // The panel going away: its window, and with it the selection, is gone.
    void stop()
    {
        if (!m_window)
            return;
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
        m_window = 0;
    }

    // Whether an icon of process `pid` asked this tray to dock it within `ms`.
    bool docks(long pid, int ms)
    {
        return QTest::qWaitFor(
            [&] {
                while (XPending(m_display)) {
                    XEvent event;
                    XNextEvent(m_display, &event);
                    constexpr long kRequestDock = 0;
                    if (event.type == ClientMessage && event.xclient.window == m_window
                        && event.xclient.message_type == m_opcode
                        && event.xclient.data.l[1] == kRequestDock
                        && windowProcess(m_display, Window(event.xclient.data.l[2])) == pid)
                        return true;
                }
                return false;
            },
            ms);
    }

private:
    Display *m_display;
    Atom m_selection;
    Atom m_opcode;
    Window m_window = 0;
};

} // namespace

// At login the panel with its tray may start after Kelvo, and a panel may crash and come
// back: the icon docks in the tray that came, and again in the one that replaced it.
TEST(BackgroundLaunch, TheTrayIconDocksInATrayThatComesLaterAndAgainAfterItRestarts)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False)),
        Window(None))
        << "a tray runs on this display already";
    Launches login;
    ASSERT_TRUE(login.start({ QStringLiteral("--") + LoginItem::backgroundOption() }))
        << login.first().readAllStandardError().toStdString();

    XEmbedTray tray(display);
    tray.start();
    EXPECT_TRUE(tray.docks(login.pid(), kStartMs));

    tray.stop();
    XEmbedTray again(display);
    again.start();
    EXPECT_TRUE(again.docks(login.pid(), kStartMs));
    EXPECT_EQ(login.first().state(), QProcess::Running);
    again.stop();
    XCloseDisplay(display);
}
