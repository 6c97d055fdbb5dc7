// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

#include "model/reminders/reminder.h"

// The reminders of the document: what the Reminders page and its editor change.
class ReminderBook
{
public:
    virtual ~ReminderBook() = default;

    // Adds the reminder or replaces the one with its id; its next firing is worked out
    // from now.
    virtual void saveReminder(const Reminder &reminder) = 0;
    // These change nothing and return false when the document no longer holds `id`.
    virtual bool deleteReminder(const QUuid &id) = 0;
    // Switches the reminder and moves its next firing on from now.
    virtual bool setReminderEnabled(const QUuid &id, bool enabled) = 0;
    // Shows the visit the reminder would bring, as a preview with its sound; records
    // nothing.
    virtual void previewReminder(const Reminder &reminder) = 0;
};
