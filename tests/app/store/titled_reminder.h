// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/reminders/reminder.h"
#include "model/time/instant.h"

// A reminder whose title, also its message, tells the writer that added it.
inline Reminder titledReminder(const QString &title, Instant next)
{
    Reminder made;
    made.title = title;
    made.message = title;
    made.minutes = 30;
    made.nextFire = next;
    return made;
}
