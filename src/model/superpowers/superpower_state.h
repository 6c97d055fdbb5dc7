// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

#include "model/json/json_extras.h"

class JsonReader;
class JsonWriter;

// The user's setting for one superpower.
struct SuperpowerSetting {
    bool enabled = true;
    qint64 hour = 13;
    qint64 minute = 0;
    qint64 workMinutes = 50;

    bool operator==(const SuperpowerSetting &) const = default;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static SuperpowerSetting read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};

// Superpower settings by id and the trigger engine's memory.
struct SuperpowerState {
    QMap<QString, SuperpowerSetting> settings;
    QMap<QString, QString> mealDays; // id -> "2025-3-7"
    bool batteryWarned = false;

    // The stored setting, or the default one when the id has none.
    SuperpowerSetting setting(const QString &id) const;

    bool operator==(const SuperpowerState &) const = default;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static SuperpowerState read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
