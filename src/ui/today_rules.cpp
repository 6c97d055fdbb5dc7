/*
 * Pure rules for the Today and Focus pages: the greeting by hour, a fallback name, a
 * locale-ordered date line, the two-column breakpoint, focus timer text and progress, cycling
 * inspirations and row styles, reminder tints and the chip lengths. No function keeps state: each
 * call builds its result afresh from its arguments and the theme colours, so the functions can be
 * called in any order.
 */
#include "ui/today_rules.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/time/date_text.h"
#include "ui/theme/theme.h"

namespace TodayRules
{

QString greeting(int hour)
{
    // The hour is not range-checked: 11 gives morning, 12 afternoon, 17 evening, and a negative
    // hour falls into morning.
    if (hour < 12)
        return QStringLiteral("Good morning,");
    if (hour < 17)
        return QStringLiteral("Good afternoon,");
    return QStringLiteral("Good evening,");
}

QString displayName(const QString &name)
{
    // The trim only decides blankness; a non-blank name is returned as given, surrounding spaces
    // included.
    return name.trimmed().isEmpty() ? QStringLiteral("Friend") : name;
}

QString dateLine(Instant instant, const Calendar &calendar, const QString &localeName)
{
    return DateText::fromSkeleton(instant, calendar, localeName, QStringLiteral("EEEEdMMMM"));
}

bool fitsWide(int contentWidth)
{
    // The threshold is 430 + 18 + 360 = 808: a width of 808 fits, 807 does not.
    return contentWidth >= kWideLeftMinimum + kColumnSpacing + kRightColumn;
}

QString focusLengthText(int minutes)
{
    // Minutes are not capped: 120 gives "120:00".
    return QString::asprintf("%02d:00", minutes);
}

double focusProgress(qint64 remainingSeconds, qint64 focusMinutes)
{
    // Flooring the total at 1 avoids dividing by zero; 25 minutes with 300 s left gives 1 −
    // 300/1500 = 0.8, and a negative remainder counts as 0, giving 1.0.
    const double total = std::max(double(focusMinutes) * 60.0, 1.0);
    const double value = 1.0 - double(std::max<qint64>(remainingSeconds, 0)) / total;
    return std::clamp(value, 0.0, 1.0);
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
    // The double modulo keeps negative indexes in range: −5 with three sentences gives (−4 % 3 +
    // 3) % 3 = 2, and 2 wraps to 0.
    return ((index + 1) % count + count) % count;
}

PriorityRowStyle priorityRowStyle(int index)
{
    // The same wrap makes −1 pick the third style.
    switch (((index % 3) + 3) % 3) {
    case 0:
        return { QStringLiteral("briefcase.fill"), Theme::orange(), Theme::orange() };
    case 1:
        // The second style's icon is blue while its tint is green.
        return { QStringLiteral("doc.text.fill"), Theme::blue(), Theme::green() };
    default:
        return { QStringLiteral("bubble.left.fill"), Theme::purple(), Theme::purple() };
    }
}

QColor reminderTint(const std::optional<QString> &builtInID)
{
    // A missing id becomes an empty string, which matches none of the ids and falls to the accent.
    const QString id = builtInID.value_or(QString());
    if (id == QLatin1String("water"))
        return Theme::blue();
    if (id == QLatin1String("eyes"))
        return Theme::orange();
    if (id == QLatin1String("evening") || id == QLatin1String("sleepy"))
        return Theme::purple();
    return Theme::accent();
}

QList<int> todayFocusChips()
{
    return { 15, 25, 50 };
}

QList<int> focusPageChips()
{
    return { 15, 25, 45, 60 };
}

} // namespace TodayRules
