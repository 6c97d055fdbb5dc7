// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

// The values a clock or a sensor may hand over that are no time at all.
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
