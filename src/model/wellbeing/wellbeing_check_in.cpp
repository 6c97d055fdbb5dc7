// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wellbeing/wellbeing_check_in.h"

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

// Each member is read by its key. The kind goes through WellbeingKinds::fromRawValue, so only its
// stored case names map to a case. idleBreakID is read as optional and may be absent.
WellbeingCheckIn WellbeingCheckIn::read(JsonReader &r)
{
    return WellbeingCheckIn {
        .id = r.uuid("id"_L1),
        .date = r.instant("date"_L1),
        .kind = r.enumeration<WellbeingKind>("kind"_L1, WellbeingKinds::fromRawValue),
        .idleBreakID = r.optionalUuid("idleBreakID"_L1),
    };
}

void WellbeingCheckIn::write(JsonWriter &w) const
{
    // Starting the object with extras writes the members this struct does not know back out next
    // to the four it does, so they survive a read and write.
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("date"_L1);
    w.instant(date);
    w.key("kind"_L1);
    w.text(rawValue(kind));
    w.optionalUuid("idleBreakID"_L1, idleBreakID);
    w.endObject();
}
