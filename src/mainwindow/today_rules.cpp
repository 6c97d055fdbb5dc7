/*
 * Stateless rules for the greeting, the date line, the focus timer, the inspirations and the
 * priority rows, working on instants in seconds that become ICU milliseconds once kEpoch2001 is
 * added. Each time-based function builds its own ICU calendar or formatter, in the given zone and
 * through calendarAt for calendars, with the root locale. When ICU fails, each falls back to a
 * fixed value: hour 0, an empty date line, not the same day, or a next day 86400 seconds on. The
 * rest are plain mappings from indices, minutes or widths to strings, fractions, styles and fixed
 * chip lists.
 */
#include "mainwindow/today_rules.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "mainwindow/theme.h"

namespace TodayRules {

namespace {

// Example: instant 0 becomes kEpoch2001 seconds, then times 1000 for ICU's milliseconds; fromUDate
// undoes both steps in reverse.
UDate toUDate(double instant)
{
    return (instant + kEpoch2001) * 1000.0;
}

double fromUDate(UDate date)
{
    return date / 1000.0 - kEpoch2001;
}

// The zone is cloned because createInstance takes ownership of the zone it receives; on any
// failure the caller gets null and uses its own fallback. Skipped local times move to the next
// valid time and repeated ones take the first occurrence, which decides where a midnight lost or
// doubled by a clock change lands.
std::unique_ptr<icu::Calendar> calendarAt(double instant, const icu::TimeZone &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(zone.clone(), icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !calendar)
        return nullptr;
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setTime(toUDate(instant), status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

QString fromUnicode(const icu::UnicodeString &text)
{
    // ICU and Qt both hold UTF-16, so the buffer is copied unit for unit, using the explicit
    // length.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

// Hours 0–11 greet the morning, 12–16 the afternoon and 17 onward the evening; 16 gives afternoon
// and 17 gives evening.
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
    // Only a blank or whitespace-only name falls back; any other name comes back untrimmed.
    return name.trimmed().isEmpty() ? QStringLiteral("Friend") : name;
}

int hour(double instant, const icu::TimeZone &zone)
{
    auto calendar = calendarAt(instant, zone);
    // A failed calendar gives hour 0, which greeting reads as morning.
    if (!calendar)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const int h = calendar->get(UCAL_HOUR_OF_DAY, status);
    return U_SUCCESS(status) ? h : 0;
}

QString dateLine(double instant, const icu::TimeZone &zone, const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // Any ICU failure yields an empty string rather than a partly formatted date.
    if (U_FAILURE(status) || !generator)
        return {};
    // The skeleton asks for the full weekday, the day and the full month name; the generator
    // orders and punctuates them for the locale.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEdMMMM"), status);
    if (U_FAILURE(status))
        return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    format.setTimeZone(zone);
    icu::UnicodeString text;
    format.format(toUDate(instant), text);
    return fromUnicode(text);
}

bool fitsWide(int contentWidth)
{
    // Wide only when the content holds the left minimum, the spacing and the right column side by
    // side.
    return contentWidth >= kWideLeftMinimum + kColumnSpacing + kRightColumn;
}

QString focusLengthText(int minutes)
{
    // Minutes are shown as two digits before ":00": 25 gives "25:00" and 5 gives "05:00".
    return QString::asprintf("%02d:00", minutes);
}

double focusProgress(qint64 remainingSeconds, qint64 focusMinutes)
{
    // The total is at least one second, so zero minutes cannot divide by zero, and negative
    // remaining time counts as none. Example: 25 minutes with 300 s left gives 1 − 300 / 1500 =
    // 0.8.
    const double total = std::max(double(focusMinutes) * 60.0, 1.0);
    const double value = 1.0 - double(std::max<qint64>(remainingSeconds, 0)) / total;
    return std::clamp(value, 0.0, 1.0);
}

QStringList inspirations()
{
    return {QStringLiteral("Progress isn’t about doing more. It’s about showing up for yourself."),
            QStringLiteral("A little pause can make room for your next good idea."),
            QStringLiteral("One small step is enough to begin again.")};
}

int nextInspiration(int index)
{
    const int count = int(inspirations().size());
    // Wraps past the end, and the second modulo keeps negative indices in range: with three
    // entries, 2 gives 0 and −5 gives 2.
    return ((index + 1) % count + count) % count;
}

PriorityRowStyle priorityRowStyle(int index)
{
    // Styles repeat every three rows; negative indices map the same way, so −1 takes the third
    // style.
    switch (((index % 3) + 3) % 3) {
    case 0:
        return {QStringLiteral("briefcase.fill"), Theme::orange(), Theme::orange()};
    case 1:
        return {QStringLiteral("doc.text.fill"), Theme::blue(), Theme::green()};
    default:
        return {QStringLiteral("bubble.left.fill"), Theme::purple(), Theme::purple()};
    }
}

QList<int> todayFocusChips()
{
    return {15, 25, 50};
}

QList<int> focusPageChips()
{
    return {15, 25, 45, 60};
}

double startOfNextDay(double instant, const icu::TimeZone &zone)
{
    // Adds one calendar day, then rebuilds that date at 00:00:00.000; clear() drops the kept time
    // fields so only the ones set here count. A midnight skipped by a clock change resolves to the
    // next valid time.
    auto calendar = calendarAt(instant, zone);
    if (!calendar)
        return instant + 86400;
    UErrorCode status = U_ZERO_ERROR;
    // Status is not checked between steps; ICU calls do nothing once it holds a failure, so an
    // early failure surfaces at getTime and falls back to 24 hours later.
    calendar->add(UCAL_DATE, 1, status);
    const int year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int month = calendar->get(UCAL_MONTH, status);
    const int day = calendar->get(UCAL_DATE, status);
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month);
    calendar->set(UCAL_DATE, day);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status))
        return instant + 86400;
    return fromUDate(result);
}

bool sameDay(double a, double b, const icu::TimeZone &zone)
{
    auto ca = calendarAt(a, zone);
    auto cb = calendarAt(b, zone);
    // Either calendar failing means not the same day.
    if (!ca || !cb)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // Era, extended year and day of year together name one local date; the status check comes last
    // because each get before it can set it.
    return ca->get(UCAL_ERA, status) == cb->get(UCAL_ERA, status)
           && ca->get(UCAL_EXTENDED_YEAR, status) == cb->get(UCAL_EXTENDED_YEAR, status)
           && ca->get(UCAL_DAY_OF_YEAR, status) == cb->get(UCAL_DAY_OF_YEAR, status) && U_SUCCESS(status);
}

} // namespace TodayRules
