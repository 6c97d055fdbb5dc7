// SPDX-License-Identifier: GPL-3.0-or-later
#include "today/core/today_rules.h"

#include "model/time/date_text.h"

namespace TodayRules
{

// Pure functions behind the Today page's text and two-column layout. Each one reads only its
// arguments and the header's constants, so tests can call them without any widgets.
QString greeting(int hour)
{
    if (hour < 12)
        return QStringLiteral("Good morning,");
    if (hour < 17)
        return QStringLiteral("Good afternoon,");
    return QStringLiteral("Good evening,");
}

QString displayName(const QString &name)
{
    return name.trimmed().isEmpty() ? QStringLiteral("Friend") : name;
}

QString dateLine(Instant instant, const Calendar &calendar, const QString &localeName)
{
    return DateText::fromSkeleton(instant, calendar, localeName, QStringLiteral("EEEEdMMMM"));
}

bool fitsWide(int contentWidth)
{
    // Needs 430 + 18 + 360 = 808: a width of 808 fits, 807 does not.
    return contentWidth >= kWideLeftMinimum + kColumnSpacing + kRightColumn;
}

QStringList inspirations()
{
    return { QStringLiteral("Progress isn’t about doing more. It’s about showing up for yourself."),
        QStringLiteral("A little pause can make room for your next good idea."),
        QStringLiteral("One small step is enough to begin again.") };
}

int nextInspiration(int index)
{
    const int count = int(inspirations().size());
    // Wraps forward through the three sentences: index 2 gives 0. The second modulo brings a
    // negative index back into range: -5 gives ((-4) % 3 + 3) % 3 = 2.
    return ((index + 1) % count + count) % count;
}

QString shortcutStatus(const QList<Reminder> &reminders, const QString &builtInID)
{
    // The first reminder with a matching builtInID decides the status; any later matches are
    // ignored.
    for (const Reminder &reminder : reminders)
        if (reminder.builtInID == builtInID)
            return reminder.enabled ? reminder.scheduleDescription() : QStringLiteral("Paused");
    return QStringLiteral("Set your rhythm");
}

} // namespace TodayRules
