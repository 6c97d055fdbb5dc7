// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/core/focus_rules.h"

#include <algorithm>

namespace FocusRules
{

// Minutes above 99 widen the field rather than being cut, so 120 gives "120:00".
QString lengthText(int minutes)
{
    return QString::asprintf("%02d:00", minutes);
}

QString chipText(int minutes)
{
    return QString::number(minutes) + QStringLiteral(" min");
}

double progress(qint64 remainingSeconds, qint64 focusMinutes)
{
    // Worked case: 300 seconds left of a 25-minute session gives a total of 1500 and a share of 1
    // − 300/1500 = 0.8. An overdue, negative remainder counts as 0, so the share is 1.
    const double total = std::max(double(focusMinutes) * 60.0, 1.0);
    const double value = 1.0 - double(std::max<qint64>(remainingSeconds, 0)) / total;
    return std::clamp(value, 0.0, 1.0);
}

QList<int> todayChips()
{
    return { 15, 25, 50 };
}

QList<int> pageChips()
{
    return { 15, 25, 45, 60 };
}

} // namespace FocusRules
