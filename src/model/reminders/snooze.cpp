// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/snooze.h"

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

// The id, the nested moment (through Moment::read) and the due instant are each read by name. How
// an absent member is handled is up to JsonReader.
Snooze Snooze::read(JsonReader &r)
{
    return Snooze {
        .id = r.uuid("id"_L1),
        .moment = r.object<Moment>("moment"_L1, Moment::read),
        .due = r.instant("due"_L1),
    };
}

void Snooze::write(JsonWriter &w) const
{
    // The object opens with the kept extras, so members this type does not know are written back
    // with it.
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("moment"_L1);
    moment.write(w);
    w.key("due"_L1);
    w.instant(due);
    w.endObject();
}
