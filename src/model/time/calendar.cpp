// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/time/calendar.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Beyond about ±270,000 years ICU's field arithmetic is not reliable.
constexpr double kMaxAbsoluteMillis = 8.64e15;
// The limit applies to date and addingMonths. About 200,000 years is roughly 6.3e15 ms, inside
// kMaxAbsoluteMillis.
constexpr int kMaxAbsoluteYear = 200000;

std::optional<UDate> toUDate(Instant instant)
{
    // Non-finite or out-of-range times give none. Callers pass this on: components returns none
    // and hour returns -1.
    const double ms = instant.unixSeconds() * 1000.0;
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxAbsoluteMillis)
        return std::nullopt;
    return ms;
}

Instant fromUDate(UDate ms)
{
    return Instant::fromUnixSeconds(ms / 1000.0);
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Moves January and February to the end of the previous year, so the leap day comes last. For
    // 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4·146097 + 135080 −
    // 719468 = 0.
    y -= m <= 2;
    // Subtracting 399 makes the division floor for negative years.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, int &year, int &month, int &day)
{
    // Reverses daysFromCivil; z 0 gives back 1970-01-01.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// The double modulo keeps negative day counts in 0...6; e.g. −1 (1969-12-31) gives 4, Wednesday.
int weekdayOfDays(qint64 days)
{
    // 1970-01-01 was a Thursday (5 when Sunday is 1).
    return int(((days % 7 + 7) % 7 + 4) % 7 + 1);
}

std::unique_ptr<icu::Calendar> makeCalendar(icu::TimeZone *zone)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status); // adopts zone
    if (U_FAILURE(status))
        return nullptr;
    // Proleptic Gregorian: no switch to the Julian calendar in 1582.
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    calendar->setLenient(true); // the wall-time options act only on a lenient calendar
    // A local time skipped by a clock change resolves to the next valid time. A repeated local
    // time takes its first occurrence.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}
} // namespace

struct Calendar::Impl {
    std::unique_ptr<icu::Calendar> calendar;
    // Weekday numbering is 1 for Sunday through 7, as in weekdayOfDays.
    int firstWeekday = 1;
    // The zone never changes after construction; kept as text because the tick compares
    // it every second.
    QString zoneId;
};

Calendar::Calendar(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
    icu::UnicodeString id;
    m_impl->calendar->getTimeZone().getID(id);
    // The zone's UTF-16 id is copied into the QString.
    m_impl->zoneId = QString(reinterpret_cast<const QChar *>(id.getBuffer()), id.length());
}

Calendar Calendar::current()
{
    // Asked each time, so a change of the system's zone during the run is followed.
    if (std::optional<Calendar> system
        = forTimeZone(QString::fromUtf8(QTimeZone::systemTimeZoneId()))) {
        system->setFirstWeekday(weekdayFromQt(QLocale().firstDayOfWeek()));
        return std::move(*system);
    }
    // If the system zone id cannot be used, the ICU default zone is tried, then GMT.
    auto impl = std::make_unique<Impl>();
    impl->calendar = makeCalendar(icu::TimeZone::createDefault());
    if (!impl->calendar)
        impl->calendar = makeCalendar(icu::TimeZone::getGMT()->clone());
    impl->firstWeekday = weekdayFromQt(QLocale().firstDayOfWeek());
    return Calendar(std::move(impl));
}

std::optional<Calendar> Calendar::forTimeZone(const QString &ianaId)
{
    const std::u16string id = ianaId.toStdU16String();
    icu::TimeZone *zone
        = icu::TimeZone::createTimeZone(icu::UnicodeString(id.data(), int32_t(id.size())));
    if (!zone)
        return std::nullopt;
    // An unknown id gives ICU's unknown zone rather than null, so that zone counts as none too.
    if (*zone == icu::TimeZone::getUnknown()) {
        delete zone;
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->calendar = makeCalendar(zone);
    if (!impl->calendar)
        return std::nullopt;
    return Calendar(std::move(impl));
}

Calendar::Calendar(const Calendar &other)
    : m_impl(std::make_unique<Impl>())
{
    // Each copy clones the ICU calendar. components and date set fields on it, so copies must not
    // share one.
    m_impl->calendar.reset(other.m_impl->calendar->clone());
    m_impl->firstWeekday = other.m_impl->firstWeekday;
    m_impl->zoneId = other.m_impl->zoneId;
}

Calendar &Calendar::operator=(const Calendar &other)
{
    if (this != &other) {
        m_impl->calendar.reset(other.m_impl->calendar->clone());
        m_impl->firstWeekday = other.m_impl->firstWeekday;
        m_impl->zoneId = other.m_impl->zoneId;
    }
    return *this;
}

// A moved-from Calendar holds no Impl.
Calendar::Calendar(Calendar &&other) noexcept = default;
Calendar &Calendar::operator=(Calendar &&other) noexcept = default;
Calendar::~Calendar() = default;

QString Calendar::timeZoneId() const
{
    return m_impl->zoneId;
}

bool Calendar::sameZone(const Calendar &other) const
{
    // A copy shares its zone's name: most answers need no comparison of the text.
    const QString &mine = m_impl->zoneId;
    const QString &theirs = other.m_impl->zoneId;
    return mine.constData() == theirs.constData() || mine == theirs;
}

std::optional<Calendar::Components> Calendar::components(Instant instant) const
{
    const std::optional<UDate> ms = toUDate(instant);
    if (!ms)
        return std::nullopt;
    icu::Calendar &c = *m_impl->calendar;
    UErrorCode status = U_ZERO_ERROR;
    c.setTime(*ms, status);
    Components result;
    // status builds up over every get and is checked once at the end. ICU's month is zero-based,
    // hence the + 1, and the weekday is 1 for Sunday.
    result.year = c.get(UCAL_EXTENDED_YEAR, status);
    result.month = c.get(UCAL_MONTH, status) + 1;
    result.day = c.get(UCAL_DATE, status);
    result.hour = c.get(UCAL_HOUR_OF_DAY, status);
    result.minute = c.get(UCAL_MINUTE, status);
    result.second = c.get(UCAL_SECOND, status);
    result.weekday = c.get(UCAL_DAY_OF_WEEK, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return result;
}

int Calendar::hour(Instant instant) const
{
    // From the zone's offset alone: the tick asks every second, and working out every
    // field of the date costs ten times as much.
    const std::optional<UDate> ms = toUDate(instant);
    if (!ms)
        return -1;
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    // With local false, ms is read as UTC. raw and daylight come back in milliseconds and are
    // added to get local time.
    m_impl->calendar->getTimeZone().getOffset(*ms, false, raw, daylight, status);
    if (U_FAILURE(status))
        return -1;
    const double hours = std::floor((*ms + raw + daylight) / 3600000.0);
    // Keeps the hour in 0...23 for times before 1970; e.g. hours −5 gives −5 − 24·(−1) = 19.
    return int(hours - 24 * std::floor(hours / 24));
}

int Calendar::daysInMonth(int year, int month) const
{
    if (month < 1 || month > 12)
        return 0;
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // For example, 1900 is not a leap year and 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<Instant> Calendar::date(
    int year, int month, int day, int hour, int minute, int second) const
{
    // The day is checked against the month's length, so 2023-02-29 gives none instead of rolling
    // over on the lenient calendar.
    if (year < -kMaxAbsoluteYear || year > kMaxAbsoluteYear || month < 1 || month > 12 || day < 1
        || day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    // ICU's YEAR field counts eras; the extended year is the plain signed year.
    UErrorCode status = U_ZERO_ERROR;
    icu::Calendar &c = *m_impl->calendar;
    // clear drops every field set by an earlier call, so only the fields below decide the time.
    c.clear();
    c.set(UCAL_EXTENDED_YEAR, year);
    c.set(UCAL_MONTH, month - 1);
    c.set(UCAL_DATE, day);
    c.set(UCAL_HOUR_OF_DAY, hour);
    c.set(UCAL_MINUTE, minute);
    c.set(UCAL_SECOND, second);
    const UDate ms = c.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromUDate(ms);
}

std::optional<Instant> Calendar::startOfDay(Instant instant) const
{
    const std::optional<Components> local = components(instant);
    if (!local)
        return std::nullopt;
    return date(local->year, local->month, local->day);
}

std::optional<Instant> Calendar::addingDays(Instant instant, int days) const
{
    const std::optional<Components> local = components(instant);
    if (!local)
        return std::nullopt;
    // components drops fractional seconds, so they are added back afterwards; e.g. 12.75 s keeps
    // 0.75.
    const double fraction = instant.seconds - std::floor(instant.seconds);
    int year = 0;
    int month = 0;
    int day = 0;
    // Days are added as civil day numbers, so 2024-02-28 plus 1 gives 02-29. The local time of day
    // is kept.
    civilFromDays(daysFromCivil(local->year, local->month, local->day) + days, year, month, day);
    const std::optional<Instant> result
        = date(year, month, day, local->hour, local->minute, local->second);
    if (!result)
        return std::nullopt;
    return *result + fraction;
}

bool Calendar::isSameDay(Instant a, Instant b) const
{
    const std::optional<Components> first = components(a);
    const std::optional<Components> second = components(b);
    return first && second && first->year == second->year && first->month == second->month
        && first->day == second->day;
}

std::optional<Instant> Calendar::nextMatch(
    Instant after, int hour, int minute, int second, std::optional<int> weekday) const
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    if (weekday && (*weekday < 1 || *weekday > 7))
        return std::nullopt;
    const std::optional<Components> local = components(after);
    if (!local)
        return std::nullopt;
    const qint64 today = daysFromCivil(local->year, local->month, local->day);
    // The wanted time on the same weekday recurs within eight local days.
    for (qint64 offset = 0; offset <= 8; ++offset) {
        const qint64 days = today + offset;
        if (weekday && weekdayOfDays(days) != *weekday)
            continue;
        int year = 0;
        int month = 0;
        int day = 0;
        civilFromDays(days, year, month, day);
        const std::optional<Instant> candidate = date(year, month, day, hour, minute, second);
        // Strictly later, so a match equal to `after` moves on to the next day or week.
        if (candidate && *candidate > after)
            return candidate;
    }
    return std::nullopt;
}

int Calendar::firstWeekday() const
{
    return m_impl->firstWeekday;
}

void Calendar::setFirstWeekday(int weekday)
{
    // Values outside 1...7 are ignored and the old value stays.
    if (weekday >= 1 && weekday <= 7)
        m_impl->firstWeekday = weekday;
}

int Calendar::weekdayFromQt(int qtDayOfWeek)
{
    // Qt counts Monday 1 through Sunday 7; Sunday 7 maps to 1 and Monday 1 maps to 2.
    return qtDayOfWeek % 7 + 1;
}

int Calendar::weekdayToQt(int weekday)
{
    // The inverse of weekdayFromQt: 1 (Sunday) gives 7, and 2 gives 1.
    return (weekday + 5) % 7 + 1;
}

std::optional<Instant> Calendar::startOfMonth(Instant instant) const
{
    const std::optional<Components> local = components(instant);
    if (!local)
        return std::nullopt;
    return date(local->year, local->month, 1);
}

std::optional<Instant> Calendar::addingMonths(Instant instant, int months) const
{
    const std::optional<Components> local = components(instant);
    if (!local)
        return std::nullopt;
    const qint64 index = qint64(local->year) * 12 + (local->month - 1) + months;
    // Floor division for negative indices; e.g. index −1 gives year −1 and month 12.
    const qint64 year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = int(index - year * 12) + 1;
    if (year < -kMaxAbsoluteYear || year > kMaxAbsoluteYear)
        return std::nullopt;
    // Clamps to the target month's length, e.g. January 31 plus one month gives February 28 or 29.
    const int day = std::min(local->day, daysInMonth(int(year), month));
    const double fraction = instant.seconds - std::floor(instant.seconds);
    const std::optional<Instant> result
        = date(int(year), month, day, local->hour, local->minute, local->second);
    if (!result)
        return std::nullopt;
    return *result + fraction;
}
