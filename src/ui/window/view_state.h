// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "model/reminders/reminder.h"
#include "model/time/instant.h"

// The main window's transient interface state; never saved.
class ViewState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The day whose priorities sheet the window shows: a page asks for the sheet by
    // setting it, and the window clears it when the sheet closes.
    std::optional<Instant> planning;
    int inspirationIndex = 0;
    std::optional<Reminder> editing;
    std::optional<Reminder> deleting;
    bool customFocus = false;
    int focusLength = 25;
    bool loginEnabled = false;

    // Call after changing a field so the views redraw.
    void publish() { emit changed(); }

signals:
    void changed();
};
