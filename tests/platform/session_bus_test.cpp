// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/session_bus.h"

using namespace Qt::Literals::StringLiterals;

// Without an address or a bus socket the D-Bus libraries would start a bus of their own.
TEST(SessionBus, AnAddressOrTheRuntimeFolderSocketNamesTheBus)
{
    // Three runtime folders: one with a listening socket named bus, one with a plain file named
    // bus, and one empty.
    QTemporaryDir withSocket;
    QTemporaryDir withFile;
    QTemporaryDir empty;
    ASSERT_TRUE(withSocket.isValid() && withFile.isValid() && empty.isValid());
    // The server must stay alive through the cases, since only a listening socket counts as a bus.
    QLocalServer server;
    ASSERT_TRUE(server.listen(withSocket.filePath(u"bus"_s)));
    QFile file(withFile.filePath(u"bus"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        QString address;
        QString runtime;
        QString expected;
    };
    // An address in the environment is returned as it stands, whatever the runtime folder holds.
    // Without one, only a socket at XDG_RUNTIME_DIR/bus yields a unix:path address. A plain file,
    // an empty folder, an unset variable or a missing folder each give an empty result.
    const Case cases[] = {
        { u"unix:path=/run/user/1000/bus"_s, empty.path(), u"unix:path=/run/user/1000/bus"_s },
        { u"unix:path=/elsewhere"_s, withSocket.path(), u"unix:path=/elsewhere"_s },
        { {}, withSocket.path(), u"unix:path="_s + withSocket.filePath(u"bus"_s) },
        { {}, withFile.path(), {} }, // libdbus passes a non-socket by and autolaunches
        { {}, empty.path(), {} },
        { {}, {}, {} },
        { {}, u"/nonexistent/runtime"_s, {} },
    };
    for (const Case &c : cases) {
        // Each case gets a fresh environment rather than the process's own, with a variable left
        // out when its field is empty.
        QProcessEnvironment environment;
        if (!c.address.isEmpty())
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, c.address);
        if (!c.runtime.isEmpty())
            environment.insert(u"XDG_RUNTIME_DIR"_s, c.runtime);
        EXPECT_EQ(SessionBus::address(environment), c.expected)
            << qPrintable(c.address) << " " << qPrintable(c.runtime);
    }
}

TEST(SessionBus, WithNoBusTheAddressIsOneNothingAutolaunches)
{
    // This test changes the process environment, so it saves both variables and puts them back at
    // the end.
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());

    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(empty.path()));
    // With no address and no socket, the call returns false and sets the address to disabled:,
    // which keeps the D-Bus libraries from starting a bus.
    EXPECT_FALSE(SessionBus::preventAutolaunch());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));

    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    // An address already set makes the call return true and leaves the address untouched.
    EXPECT_TRUE(SessionBus::preventAutolaunch());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/run/user/1000/bus"));

    // isNull tells an unset variable from an empty one, so an address that was unset is unset
    // again.
    if (savedAddress.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}
