// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// double -> integer conversions that never overflow (a plain cast of an out-of-range
// double is undefined behaviour, and damaged documents can hold any number).
namespace Saturating
{

// Truncates toward zero; NaN gives 0, values beyond the range give its ends.
inline qint64 toInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

inline qint64 ceilToInt64(double value)
{
    return toInt64(std::ceil(value));
}

inline int toInt(qint64 value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int toInt(double value)
{
    return toInt(toInt64(value));
}

} // namespace Saturating
