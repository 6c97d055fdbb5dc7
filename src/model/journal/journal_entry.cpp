// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/journal/journal_entry.h"

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

JournalEntry JournalEntry::read(JsonReader &r)
{
    // Reads only the three members; `extras` stays empty here.
    return JournalEntry {
        .id = r.uuid("id"_L1),
        .day = r.instant("day"_L1),
        .text = r.text("text"_L1),
    };
}

void JournalEntry::write(JsonWriter &w) const
{
    // The kept extras are handed to the writer with the object they belong to.
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("day"_L1);
    w.instant(day);
    w.key("text"_L1);
    w.text(text);
    w.endObject();
}
