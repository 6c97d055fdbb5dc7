// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the session bus is, judged from the environment alone. When neither the
// environment nor the user's runtime folder names a bus, the D-Bus libraries (libdbus for
// Qt D-Bus, GLib's GDBus for the calendar service and the keyring) start one of their own
// through the X display; that bus and the services it activates outlive Kelvo and serve
// whoever comes next on the display. Kelvo never wants that.
namespace SessionBus
{

// An address no library connects to and none starts a bus for.
inline constexpr char kDisabledAddress[] = "disabled:";

// The address the libraries would use: DBUS_SESSION_BUS_ADDRESS, else the socket "bus"
// in XDG_RUNTIME_DIR; empty when there is neither (a file that is no socket does not
// count: libdbus would pass it by and start a bus).
QString address(const QProcessEnvironment &environment);

// With no bus, points DBUS_SESSION_BUS_ADDRESS at kDisabledAddress, so every D-Bus
// library fails to connect instead of starting a bus. Call before anything touches
// D-Bus (before the application object). Returns whether a bus was there.
bool preventAutolaunch();

} // namespace SessionBus
