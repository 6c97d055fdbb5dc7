// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wellbeing/idle_break.h"

#include <algorithm>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"
#include "model/saturating.h"

using namespace Qt::Literals::StringLiterals;

qint64 IdleBreak::minutes() const
{
    // The seconds are divided by 60 and then brought up to at least 1. A 150-second span gives 2,
    // and a zero or negative span gives 1.
    return std::max<qint64>(Saturating::toInt64((ended - started) / 60.0), 1);
}

IdleBreak IdleBreak::read(JsonReader &r)
{
    return IdleBreak {
        .id = r.uuid("id"_L1),
        .started = r.instant("started"_L1),
        .ended = r.instant("ended"_L1),
        .reviewed = r.boolean("reviewed"_L1),
    };
}

void IdleBreak::write(JsonWriter &w) const
{
    // The extras are handed to beginObject so that members kept with this break are written along
    // with it.
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("started"_L1);
    w.instant(started);
    w.key("ended"_L1);
    w.instant(ended);
    w.key("reviewed"_L1);
    w.boolean(reviewed);
    w.endObject();
}
