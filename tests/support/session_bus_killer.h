#pragma once

#include <sys/types.h>

#include <csignal>

#include "platform/gbus/glib_session_bus.h" // GIO, with Qt's "signals" kept out

// Kills the dbus-daemon of the session bus the test runs in, as a bus that crashes or is
// restarted goes away. Only for the private buses of tools/with_eds.sh and
// tools/with_keyring.sh. False when the daemon could not be found.
inline bool killSessionBus()
{
    // A connection of its own: the shared one is the code under test's to set up.
    gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address)
        return false;
    GDBusConnection *bus = g_dbus_connection_new_for_address_sync(address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
            | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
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
