// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/time/date_text.h"

#include <QDate>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QTime>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <unordered_map>

namespace DateText
{

namespace
{
// The cap on this thread's cached formats. Reaching it empties the whole map instead of evicting a
// single entry.
constexpr std::size_t kCachedFormats = 32;
struct TextHash {
    std::size_t operator()(const QString &text) const { return qHash(text); }
};
// A format mutates itself while it formats, so each thread keeps its own.
std::unordered_map<QString, std::unique_ptr<icu::SimpleDateFormat>, TextHash> &cachedFormats()
{
    // One map per thread, destroyed when the thread ends. Each format is owned by its map entry.
    thread_local std::unordered_map<QString, std::unique_ptr<icu::SimpleDateFormat>, TextHash>
        formats;
    return formats;
}

} // namespace

QString shortTimeFormat(const QLocale &locale)
{
    // Some locales (C among them) put seconds in their short style; a reminder's time has
    // none to show.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes a run of s letters and one colon or dot before it, so "HH:mm:ss" becomes "HH:mm".
    // The static pattern is compiled once.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    format.remove(seconds);
    return format;
}

QString shortTime(Instant instant, const Calendar &calendar, const QLocale &locale)
{
    const auto parts = calendar.components(instant);
    if (!parts)
        return {};
    // An instant the calendar cannot place gives an empty string.
    return locale.toString(QTime(parts->hour, parts->minute), shortTimeFormat(locale));
}

QString dayAndMonth(Instant instant, const Calendar &calendar, const QLocale &locale)
{
    const auto parts = calendar.components(instant);
    if (!parts)
        return {};
    const QDate date(parts->year, parts->month, parts->day);
    // The locale's own short date tells whether the month comes before the day.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // For "M/d/yy" the month index is 0 and the day index 2, so the result is "MMM d". For
    // "dd.MM.yy" the day comes first, giving "d MMM". A pattern lacking either letter also gives
    // "d MMM".
    const qsizetype month = pattern.indexOf(QLatin1Char('M'));
    const qsizetype day = pattern.indexOf(QLatin1Char('d'));
    const bool monthFirst = month >= 0 && day >= 0 && month < day;
    return locale.toString(date, monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM"));
}

QString longDate(Instant instant, const Calendar &calendar, const QLocale &locale)
{
    // The ICU skeleton asks for year, full month name, full weekday and day. The locale's
    // generator decides their order and punctuation.
    return fromSkeleton(instant, calendar, locale.name(), QStringLiteral("yMMMMEEEEd"));
}

QString longDay(Instant instant, const Calendar &calendar, const QLocale &locale)
{
    return fromSkeleton(instant, calendar, locale.name(), QStringLiteral("MMMMEEEEd"));
}

QString fromSkeleton(
    Instant instant, const Calendar &calendar, const QString &localeName, const QString &skeleton)
{
    // Building the pattern generator and the format loads locale data from ICU's tables:
    // far more work than the formatting, and pages format their date lines on every
    // refresh.
    const QString zoneId = calendar.timeZoneId();
    // The zone is part of the key because it is fixed on the cached format. A change of locale,
    // skeleton or zone therefore gets its own entry.
    const QString key = localeName + QChar(u'\n') + skeleton + QChar(u'\n') + zoneId;
    auto &formats = cachedFormats();
    auto found = formats.find(key);
    if (found == formats.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(localeName.toUtf8().constData());
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // A failure returns an empty string and caches nothing, so the next call tries again.
        if (U_FAILURE(status) || !generator)
            return {};
        const icu::UnicodeString pattern = generator->getBestPattern(
            icu::UnicodeString(
                reinterpret_cast<const char16_t *>(skeleton.utf16()), int32_t(skeleton.size())),
            status);
        if (U_FAILURE(status))
            return {};
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status))
            return {};
        // The zone id is passed as UTF-16 with its explicit length. When no zone object is made,
        // the format keeps the zone it was created with.
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString(
            reinterpret_cast<const char16_t *>(zoneId.utf16()), int32_t(zoneId.size()))));
        if (zone)
            format->setTimeZone(*zone);
        // Clearing before inserting means the 33rd distinct key leaves the map holding just that
        // one entry.
        if (formats.size() >= kCachedFormats)
            formats.clear();
        found = formats.emplace(key, std::move(format)).first;
    }
    icu::UnicodeString text;
    // ICU takes milliseconds since the Unix epoch, so the 2001-based seconds are shifted by
    // unixSeconds() first.
    found->second->format(instant.unixSeconds() * 1000.0, text);
    // Copies the UTF-16 buffer, using the length ICU reports.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

void releaseFormats()
{
    // Only the calling thread's formats are dropped. Other threads keep theirs.
    cachedFormats().clear();
}

} // namespace DateText
