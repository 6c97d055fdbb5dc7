#pragma once

#include "calendar/core/google_calendar_companion.h"

#include <functional>

// The Google Calendar client as the running application builds it: the desktop keyring,
// the default browser, the system clock and the user defaults. Google stays signed out
// until a deployment supplies a "GoogleOAuth" file and a sign-in is stored.
// `activate` brings Kelvo to the front once the browser sign-in is done.
GoogleCalendarFactory desktopGoogleCalendarFactory(std::function<void()> activate);
