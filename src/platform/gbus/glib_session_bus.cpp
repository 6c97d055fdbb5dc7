// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gbus/glib_session_bus.h"

GDBusConnection *glibSessionBus()
{
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    // Only the connection matters; the error is just freed.
    if (error)
        g_error_free(error);
    if (!bus)
        return nullptr;
    // This is set before the closed check, so a connection kept from here on never ends the
    // process.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    if (g_dbus_connection_is_closed(bus)) {
        g_object_unref(bus);
        return nullptr;
    }
    return bus;
}
