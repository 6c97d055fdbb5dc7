// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

#include "model/json/json_extras.h"
#include "model/time/instant.h"

class JsonReader;
class JsonWriter;

// One of the user's top priorities of a calendar day.
struct DailyPriority {
    QUuid id = QUuid::createUuid();
    QString title;
    QString detail;
    Instant day; // an instant within the day
    std::optional<Instant> completedAt;
    std::optional<Instant> plannedTime;

    bool operator==(const DailyPriority &) const = default;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static DailyPriority read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
