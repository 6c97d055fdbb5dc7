// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <chrono>

Instant SystemClock::now() const
{
    // Microseconds, so two readings within one millisecond still differ.
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return Instant::fromUnixSeconds(static_cast<double>(sinceEpoch.count()) / 1e6);
}
