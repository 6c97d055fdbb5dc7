// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// GLib's headers use "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

// GLib's shared session-bus connection, the one g_bus_get() hands every GLib user in the
// process (the calendar service's client library, libsecret), made safe to lose: GLib
// ends the process with SIGTERM when that connection closes unless told otherwise. Call
// it before every use that may make the connection, and hold the reference while the
// use lasts, so whatever GLib code runs meanwhile gets this same connection.
//
// Returns a new reference, or null when there is no bus or the connection at hand has
// closed (GLib makes a new one once nobody holds the closed one any more).
GDBusConnection *glibSessionBus();
