// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Files a reminder under work, personal or health. Stored by case name.
enum class ReminderCategory { work, personal, health };

namespace ReminderCategories
{
inline constexpr std::array<ReminderCategory, 3> allCases { ReminderCategory::work,
    ReminderCategory::personal, ReminderCategory::health };
std::optional<ReminderCategory> fromRawValue(QStringView raw);
} // namespace ReminderCategories

QLatin1String rawValue(ReminderCategory category);
inline QString id(ReminderCategory category)
{
    return rawValue(category);
}
QString title(ReminderCategory category);
// Symbol name of the category's icon.
QString symbol(ReminderCategory category);
