// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "model/time/instant.h"

// Focus sessions and pausing reminders.
class FocusControl
{
public:
    virtual ~FocusControl() = default;

    // Starts a session of `minutes` from now and tells the Do Not Disturb bridge.
    virtual void startFocus(qint64 minutes) = 0;
    virtual void stopFocus() = 0;
    // Shows the focus-complete visit as a preview with its sound; records nothing.
    virtual void previewFocusCompletion() = 0;
    // The running session's time left, "MM:SS".
    virtual QString focusText() const = 0;
    // Pauses reminders until `until` (none: until resumed), presenting or not, and ends
    // the visit on screen.
    virtual void pauseReminders(std::optional<Instant> until, bool presenting) = 0;
    virtual void resumeReminders() = 0;
};
