// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QStringView>

#include <array>
#include <optional>

// The healthy actions the wellbeing features count. Stored by case name.
enum class WellbeingKind { water, move, rest };

namespace WellbeingKinds
{
inline constexpr std::array<WellbeingKind, 3> allCases { WellbeingKind::water, WellbeingKind::move,
    WellbeingKind::rest };
std::optional<WellbeingKind> fromRawValue(QStringView raw);
} // namespace WellbeingKinds

QLatin1String rawValue(WellbeingKind kind);
