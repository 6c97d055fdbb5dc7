#pragma once

#include "platform/gbus/glib_session_bus.h"

#include <csignal>
#include <sys/types.h>

// Kills the dbus-daemon of the session bus the test runs in, as a bus that crashes or is
// restarted goes away. Only for the private buses of tools/with_eds.sh and
// tools/with_keyring.sh. False when the daemon could not be found.
inline bool killSessionBus()
{
    GDBusConnection *bus = glibSessionBus();
    if (!bus)
        return false;
    GVariant *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
        g_variant_new("(s)", "org.freedesktop.DBus"), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        2000, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply)
        return false;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return pid > 1 && ::kill(pid_t(pid), SIGTERM) == 0;
}
