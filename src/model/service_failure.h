#pragma once

#include <QString>

// A failure the user sees: one whole sentence, shown unchanged.
struct ServiceFailure {
    QString message;

    bool operator==(const ServiceFailure &) const = default;
};
