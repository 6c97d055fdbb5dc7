// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether Qt's event loop on this thread runs GLib's main context, as the desktop
// calendar store needs. Asks QtCore only, so it loads none of GLib's libraries.
bool eventLoopRunsGlib();
