// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

#include <optional>

#include "model/json/json_extras.h"
#include "model/time/instant.h"
#include "model/wellbeing/wellbeing_kind.h"

class JsonReader;
class JsonWriter;

// One logged water, move or rest action, optionally tied to the break it reviews.
struct WellbeingCheckIn {
    QUuid id = QUuid::createUuid();
    Instant date;
    WellbeingKind kind = WellbeingKind::water;
    std::optional<QUuid> idleBreakID;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    static WellbeingCheckIn read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
