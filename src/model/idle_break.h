#pragma once

#include <QUuid>

#include "model/instant.h"

class JsonReader;
class JsonWriter;

// A span away from the computer: a break without input, or a sleep interval.
struct IdleBreak {
    QUuid id = QUuid::createUuid();
    Instant started;
    Instant ended;
    bool reviewed = false;

    // Whole minutes, truncated, at least 1; never fails on a damaged span.
    qint64 minutes() const;

    static IdleBreak read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
