#pragma once

#include <QUuid>

#include "model/instant.h"
#include "model/moment.h"

class JsonReader;
class JsonWriter;

// A visit put off by the user that comes back at `due`.
struct Snooze {
    QUuid id = QUuid::createUuid();
    Moment moment;
    Instant due;

    static Snooze read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
