#include "platform/clock.h"

#include <chrono>

namespace
{
// Seconds between 1970-01-01 and 2001-01-01, both UTC.
constexpr double kReferenceOffset = 978307200.0;
} // namespace

double SystemClock::now() const
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return static_cast<double>(sinceEpoch.count()) / 1e6 - kReferenceOffset;
}
