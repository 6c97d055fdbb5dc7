// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/superpowers/superpower_state.h"

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

SuperpowerSetting SuperpowerSetting::read(JsonReader &r)
{
    // Reads the four keys that write emits, under the same names.
    return SuperpowerSetting {
        .enabled = r.boolean("enabled"_L1),
        .hour = r.integer("hour"_L1),
        .minute = r.integer("minute"_L1),
        .workMinutes = r.integer("workMinutes"_L1),
    };
}

void SuperpowerSetting::write(JsonWriter &w) const
{
    // extras is handed to beginObject together with the object, as the kept members of this
    // setting.
    w.beginObject(extras);
    w.key("enabled"_L1);
    w.boolean(enabled);
    w.key("hour"_L1);
    w.integer(hour);
    w.key("minute"_L1);
    w.integer(minute);
    w.key("workMinutes"_L1);
    w.integer(workMinutes);
    w.endObject();
}

SuperpowerSetting SuperpowerState::setting(const QString &id) const
{
    // An id with no stored entry gets the defaults: enabled, 13:00 and 50 work minutes.
    return settings.value(id, SuperpowerSetting {});
}

SuperpowerState SuperpowerState::read(JsonReader &r)
{
    return SuperpowerState {
        .settings = r.map<SuperpowerSetting>("settings"_L1, SuperpowerSetting::read),
        .mealDays = r.textMap("mealDays"_L1),
        .batteryWarned = r.boolean("batteryWarned"_L1),
    };
}

void SuperpowerState::write(JsonWriter &w) const
{
    w.beginObject(extras);
    w.key("settings"_L1);
    w.beginObject();
    // QMap iterates in key order, so settings are written sorted by id.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        w.key(it.key());
        it.value().write(w);
    }
    w.endObject();
    w.key("mealDays"_L1);
    w.beginObject();
    // The meal days are likewise written sorted by id.
    for (auto it = mealDays.begin(); it != mealDays.end(); ++it) {
        w.key(it.key());
        w.text(it.value());
    }
    w.endObject();
    w.key("batteryWarned"_L1);
    w.boolean(batteryWarned);
    w.endObject();
}
