// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <atomic>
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

// Watches GLib's shared session-bus connection (made safe to lose, as the code under test
// makes it) until its close is handled: GLib's own handler, which ends the process with
// SIGTERM unless told not to, runs before the one watching, so a process still running
// once `handled()` is one GLib let live.
class SharedBusClose
{
public:
    SharedBusClose()
        : m_bus(glibSessionBus())
    {
        if (m_bus)
            m_handler = g_signal_connect_after(
                m_bus, "closed", G_CALLBACK(&SharedBusClose::closed), &m_handled);
    }
    ~SharedBusClose()
    {
        if (m_bus) {
            g_signal_handler_disconnect(m_bus, m_handler);
            g_object_unref(m_bus);
        }
    }
    SharedBusClose(const SharedBusClose &) = delete;
    SharedBusClose &operator=(const SharedBusClose &) = delete;

    bool handled() const { return m_handled.load(); }

private:
    static void closed(GDBusConnection *, gboolean, GError *, gpointer handled)
    {
        static_cast<std::atomic<bool> *>(handled)->store(true);
    }

    GDBusConnection *m_bus = nullptr;
    gulong m_handler = 0;
    std::atomic<bool> m_handled { false };
};
