// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/planning/daily_priority.h"

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

DailyPriority DailyPriority::read(JsonReader &r)
{
    // Braced initializers run left to right, so the keys are read in the same order that write()
    // emits them.
    return DailyPriority {
        .id = r.uuid("id"_L1),
        .title = r.text("title"_L1),
        .detail = r.text("detail"_L1),
        .day = r.instant("day"_L1),
        .completedAt = r.optionalInstant("completedAt"_L1),
        .plannedTime = r.optionalInstant("plannedTime"_L1),
    };
}

void DailyPriority::write(JsonWriter &w) const
{
    // The extras are passed to beginObject so that members this type does not know go back out
    // with the object.
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("title"_L1);
    w.text(title);
    w.key("detail"_L1);
    w.text(detail);
    w.key("day"_L1);
    w.instant(day);
    // Optional instants are written with their key by a single call, while the required members
    // write a key and then a value.
    w.optionalInstant("completedAt"_L1, completedAt);
    w.optionalInstant("plannedTime"_L1, plannedTime);
    w.endObject();
}
