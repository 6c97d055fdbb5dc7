/*
 * Formats an instant as a local time or date for display. Each function first asks the Calendar
 * for the instant's components or zone, and returns an empty string when the instant is outside
 * the calendar's range or ICU reports a failure. shortTime and dayAndMonth build on QLocale
 * formats: the first drops seconds, the second takes the month/day order from the locale's short
 * date. fromSkeleton asks ICU for the locale's best pattern for a skeleton and formats in the
 * calendar's zone.
 */
#include "model/date_text.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace DateText {

QString shortTime(Instant instant, const Calendar &calendar, const QLocale &locale)
{
    const auto parts = calendar.components(instant);
    if (!parts)
        return {};
    // Some locales (C among them) put seconds in their short style; a reminder's time has
    // none to show.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes the run of 's' and one ':' or '.' before it, so "HH:mm:ss" becomes "HH:mm" and
    // "h:mm:ss AP" becomes "h:mm AP".
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    format.remove(seconds);
    return locale.toString(QTime(parts->hour, parts->minute), format);
}

QString dayAndMonth(Instant instant, const Calendar &calendar, const QLocale &locale)
{
    const auto parts = calendar.components(instant);
    if (!parts)
        return {};
    const QDate date(parts->year, parts->month, parts->day);
    // The locale's own short date tells whether the month comes before the day.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype month = pattern.indexOf(QLatin1Char('M'));
    const qsizetype day = pattern.indexOf(QLatin1Char('d'));
    // A pattern such as "M/d/yy" gives "MMM d"; "dd.MM.yy" gives "d MMM". A pattern lacking either
    // letter falls back to day first.
    const bool monthFirst = month >= 0 && day >= 0 && month < day;
    return locale.toString(date, monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM"));
}

QString fromSkeleton(Instant instant, const Calendar &calendar, const QString &localeName,
                       const QString &skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString(reinterpret_cast<const char16_t *>(skeleton.utf16()), int32_t(skeleton.size())),
        status);
    if (U_FAILURE(status))
        return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    const QString zoneId = calendar.timeZoneId();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString(reinterpret_cast<const char16_t *>(zoneId.utf16()), int32_t(zoneId.size()))));
    // Without a zone set, the formatter keeps ICU's default zone.
    if (zone)
        format.setTimeZone(*zone);
    icu::UnicodeString text;
    // ICU's UDate counts milliseconds since the epoch, hence seconds times 1000 as a double.
    format.format(instant.unixSeconds() * 1000.0, text);
    // UnicodeString holds UTF-16, so its buffer maps onto QChar directly; length() is in code
    // units.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace DateText
