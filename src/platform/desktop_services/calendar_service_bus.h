// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the session bus has the desktop's calendar service (Evolution Data Server's
// source registry) running or can start it. Asks only the bus, through Qt D-Bus, briefly,
// and starts nothing: the choice of store at start loads none of the service's libraries.
bool desktopCalendarServiceAvailable();
