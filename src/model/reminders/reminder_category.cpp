// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/reminder_category.h"

namespace
{
// One row per category: its stored raw name, its display title and the symbol name of its icon.
struct CategoryRow {
    ReminderCategory category;
    const char *raw;
    const char *title;
    const char *symbol;
};

// The rows follow the enum's declaration order, because the lookups below index this array by the
// enum's underlying value. A new category needs its row at the same position.
constexpr CategoryRow kRows[] = {
    { ReminderCategory::work, "work", "Work", "briefcase.fill" },
    { ReminderCategory::personal, "personal", "Personal", "person" },
    { ReminderCategory::health, "health", "Health", "heart.fill" },
};
} // namespace

// A linear, exact comparison against each raw name. Any other text, including an empty one, gives
// nullopt.
std::optional<ReminderCategory> ReminderCategories::fromRawValue(QStringView raw)
{
    for (const CategoryRow &r : kRows) {
        if (raw == QLatin1String(r.raw))
            return r.category;
    }
    return std::nullopt;
}

QLatin1String rawValue(ReminderCategory category)
{
    return QLatin1String(kRows[static_cast<int>(category)].raw);
}

QString title(ReminderCategory category)
{
    return QString::fromLatin1(kRows[static_cast<int>(category)].title);
}

QString symbol(ReminderCategory category)
{
    return QString::fromLatin1(kRows[static_cast<int>(category)].symbol);
}
