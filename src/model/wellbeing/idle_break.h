// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

#include "model/json/json_extras.h"
#include "model/time/instant.h"

class JsonReader;
class JsonWriter;

// A span away from the computer: a break without input, or a sleep interval.
struct IdleBreak {
    QUuid id = QUuid::createUuid();
    Instant started;
    Instant ended;
    bool reviewed = false;

    // Whole minutes, truncated, at least 1; never fails on a damaged span.
    qint64 minutes() const;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static IdleBreak read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
