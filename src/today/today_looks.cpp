// SPDX-License-Identifier: GPL-3.0-or-later
#include "today/today_looks.h"

#include "ui/theme/theme.h"

namespace TodayLooks
{

PriorityRowStyle priorityRowStyle(int index)
{
    // The double modulo keeps negative indexes in 0..2: index -1 gives -1 % 3 = -1, then +3 = 2,
    // then % 3 = 2, the purple bubble look; index 4 gives 1, the blue document look.
    switch (((index % 3) + 3) % 3) {
    case 0:
        return { QStringLiteral("briefcase.fill"), Theme::orange(), Theme::orange() };
    case 1:
        // Only this look gives the icon and its tint different colours.
        return { QStringLiteral("doc.text.fill"), Theme::blue(), Theme::green() };
    default:
        return { QStringLiteral("bubble.left.fill"), Theme::purple(), Theme::purple() };
    }
}

QColor reminderTint(const std::optional<QString> &builtInID)
{
    // An absent id matches none of the names below and ends at the accent.
    const QString id = builtInID.value_or(QString());
    if (id == QLatin1String("water"))
        return Theme::blue();
    if (id == QLatin1String("eyes"))
        return Theme::orange();
    if (id == QLatin1String("evening") || id == QLatin1String("sleepy"))
        return Theme::purple();
    return Theme::accent();
}

} // namespace TodayLooks
