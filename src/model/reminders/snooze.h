// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

#include "model/json/json_extras.h"
#include "model/reminders/moment.h"
#include "model/time/instant.h"

class JsonReader;
class JsonWriter;

// A visit put off by the user that comes back at `due`.
struct Snooze {
    // How long a snoozed visit stays away.
    static constexpr double kDelay = 600.0;

    QUuid id = QUuid::createUuid();
    Moment moment;
    Instant due;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static Snooze read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
