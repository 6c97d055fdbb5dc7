// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

#include "model/json/json_extras.h"
#include "model/time/instant.h"

class JsonReader;
class JsonWriter;

// The user's journal text for one calendar day.
struct JournalEntry {
    QUuid id = QUuid::createUuid();
    Instant day; // an instant within the day
    QString text;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static JournalEntry read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
