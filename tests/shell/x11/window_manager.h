// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

// After Qt and gtest: Xlib defines macros (None, Bool) that clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

inline bool rootHas(Display *display, const char *property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, property, False), 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &remaining, &data)
            == Success
        && type != None; // set, if only to an empty list
    if (data)
        XFree(data);
    return found;
}

inline bool managerRuns(Display *display)
{
    return rootHas(display, "_NET_SUPPORTING_WM_CHECK");
}

// A window manager on the test's display: the one running, else openbox for the test.
class WindowManager
{
public:
    explicit WindowManager(Display *display)
        : m_display(display)
    {
    }
    ~WindowManager()
    {
        if (m_openbox.state() == QProcess::NotRunning)
            return;
        m_openbox.terminate();
        if (!m_openbox.waitForFinished(10000))
            m_openbox.kill();
        // Its check window is gone, the root's pointer to it is not: the next test would
        // take a manager for running.
        XDeleteProperty(m_display, DefaultRootWindow(m_display),
            XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False));
        XSync(m_display, False);
    }

    // Empty once a manager runs, else why none does.
    QString start()
    {
        if (managerRuns(m_display))
            return {};
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            return QStringLiteral("openbox is not installed (tools/setup.sh installs it)");
        m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_openbox.start(openbox, { QStringLiteral("--sm-disable") });
        if (!m_openbox.waitForStarted(10000))
            return QStringLiteral("openbox did not start: ") + m_openbox.errorString();
        if (!QTest::qWaitFor([&] { return managerRuns(m_display); }, 10000))
            return QStringLiteral("openbox did not take the display");
        // openbox takes the display before it maps anything: a window mapped meanwhile stays
        // unmapped. A probe window, asked again until it shows, says it is ready.
        const Window probe
            = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
        const bool ready = QTest::qWaitFor(
            [&] {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, probe, &attributes)
                    && attributes.map_state == IsViewable)
                    return true;
                XMapWindow(m_display, probe);
                XFlush(m_display);
                return false;
            },
            10000);
        XDestroyWindow(m_display, probe);
        XSync(m_display, False);
        return ready ? QString() : QStringLiteral("openbox maps no window");
    }

private:
    Display *m_display;
    QProcess m_openbox;
};
