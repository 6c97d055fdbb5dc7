#pragma once

#include "model/instant.h"

#include <optional>

// The superpower trigger engine's working record: the continuous work time counted so
// far and the time of its last step. Held in memory only.
struct SuperpowerEngine {
    double workSeconds = 0;
    std::optional<Instant> previous;

    // Forgets the counted work time and the last step.
    void resetWork();
};
