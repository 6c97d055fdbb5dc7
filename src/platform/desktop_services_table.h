// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class EventStore;
class SecretStore;

// What the desktop services module (kelvo-desktop-services: the desktop's calendar service,
// the keyring and GLib's session bus) hands the program that loads it. Only these abstract
// interfaces cross between the two: each side has its own copy of Kelvo's static code, so a
// QObject signal or metaobject of one would not be the other's.

// The desktop calendar store's start, in plain values the module turns into its own.
struct DesktopCalendarSetup {
    QString zoneId; // the IANA zone of all-day and floating times
    bool connectAtOnce = false; // see EdsEventStore::Config::connectAtOnce
};

struct DesktopServicesTable {
    // Raised whenever this table or anything crossing it changes, so a module built from
    // other sources than the program is refused rather than called.
    static constexpr int kVersion = 1;
    int version = 0;
    // Each returns a new object the caller owns and deletes through the interface.
    EventStore *(*makeEventStore)(const DesktopCalendarSetup &setup) = nullptr;
    SecretStore *(*makeSecretStore)() = nullptr;
};

// The module's one exported function, by this name, returning its table.
inline constexpr char kDesktopServicesEntry[] = "kelvo_desktop_services";
using DesktopServicesEntry = const DesktopServicesTable *();
