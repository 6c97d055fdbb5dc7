// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLibrary;

// OpenSSL's libcrypto, opened by file name instead of linked.
namespace OpenSslLibrary
{

// Loads `library` for the rest of the run: never unloaded, not even by Qt's clean-up at
// exit, after which OpenSSL's own handlers would run against what is already gone.
bool load(QLibrary &library);

// Sets the loaded OpenSSL up without its clean-up at exit, unless something set it up
// before. That clean-up frees the state of every thread that used OpenSSL, while a network
// thread Qt is still winding down frees its own again as it ends (Qt waits for a thread's
// last event, not for its thread-local clean-up), and a process ending through exit()
// aborts.
// False when the library has no setup function or the setup fails.
bool setUpWithoutExitCleanUp(QLibrary &library);

} // namespace OpenSslLibrary
