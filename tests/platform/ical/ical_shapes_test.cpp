#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ical/ical_event_file.h"
#include "support/qt_printers.h"

using namespace Qt::Literals::StringLiterals;

// The shapes the reader must get right, as files: each `name.ics` in the shapes folder
// beside `name.expected`, which lists, for each user zone, every occurrence the file
// holds in a window as "start  end  title" in that zone's wall-clock time, or the reason
// the file is skipped; an occurrence read in a zone named only by its offset from UTC ends
// in "[fixed +01:00]". Lines starting with "#" are notes. A "window:" line (two UTC
// times) replaces the default window, January to July 2026.
namespace
{
struct Expected {
    Instant from;
    Instant to;
    QList<std::pair<QString, QStringList>> byZone; // zone, lines
};

Instant utc(const QString &text)
{
    return Instant::fromDateTime(QDateTime::fromString(text, Qt::ISODate));
}

Expected readExpected(const QString &path)
{
    Expected expected { utc(u"2026-01-01T00:00:00Z"_s), utc(u"2026-08-01T00:00:00Z"_s), {} };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return expected;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"window:")) {
            const QStringList times = line.mid(7).simplified().split(u' ');
            expected.from = utc(times.value(0));
            expected.to = utc(times.value(1));
        } else if (line.startsWith(u"in ") && line.endsWith(u':')) {
            expected.byZone.append({ line.mid(3).chopped(1), {} });
        } else if (!expected.byZone.isEmpty()) {
            expected.byZone.last().second.append(line.simplified());
        }
    }
    return expected;
}

const char *reasonText(SkippedFile::Reason reason)
{
    switch (reason) {
    case SkippedFile::Reason::tooComplex:
        return "too complex";
    case SkippedFile::Reason::tooManyOccurrences:
        return "too many occurrences";
    case SkippedFile::Reason::unknownTimeZone:
        return "unknown time zone";
    case SkippedFile::Reason::malformed:
        return "malformed";
    case SkippedFile::Reason::noEvents:
        return "no events";
    default:
        return "other";
    }
}

QStringList readIn(const QByteArray &bytes, const QString &zone, const Expected &expected)
{
    const Calendar local = *Calendar::forTimeZone(zone);
    SkippedFile::Reason why = SkippedFile::Reason::unreadable;
    const std::optional<IcalEventFile> file = IcalEventFile::parse(bytes, { local, {} }, &why);
    if (!file)
        return { u"skipped: "_s + QString::fromLatin1(reasonText(why)) };
    const ExpansionLimits limits;
    ExpansionBudget budget = ExpansionBudget::of(limits);
    QList<StoreOccurrence> found
        = file->occurrences(expected.from, expected.to, u"cal"_s, u"file"_s, limits, budget);
    std::stable_sort(found.begin(), found.end(),
        [](const StoreOccurrence &a, const StoreOccurrence &b) { return a.start < b.start; });
    const QTimeZone timeZone(zone.toUtf8());
    QStringList lines;
    for (const StoreOccurrence &o : std::as_const(found)) {
        const auto wall = [&](Instant at) {
            return at.toDateTime().toTimeZone(timeZone).toString(u"yyyy-MM-dd hh:mm"_s);
        };
        QString line
            = u"%1  %2  %3"_s.arg(wall(o.start), wall(o.end), o.title.value_or(u"(none)"_s));
        if (o.fixedOffset) {
            const int minutes = std::abs(*o.fixedOffset);
            line += u" [fixed %1%2:%3]"_s.arg(*o.fixedOffset < 0 ? u"-"_s : u"+"_s)
                        .arg(minutes / 60, 2, 10, QChar(u'0'))
                        .arg(minutes % 60, 2, 10, QChar(u'0'));
        }
        lines << line.simplified();
    }
    if (budget.ranOut)
        lines << u"cut short: "_s + QString::fromLatin1(reasonText(budget.shortfall));
    return lines;
}
} // namespace

TEST(IcalShapes, EachFileReadsAsItsExpectedOccurrencesInEveryZone)
{
    const QDir folder(QStringLiteral(KELVO_ICAL_SHAPES));
    const QStringList files = folder.entryList({ u"*.ics"_s }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << KELVO_ICAL_SHAPES;
    for (const QString &name : files) {
        const QString stem = name.chopped(4);
        QFile ics(folder.filePath(name));
        ASSERT_TRUE(ics.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = ics.readAll();
        ASSERT_TRUE(QFile::exists(folder.filePath(stem + u".expected"_s))) << qPrintable(stem);
        const Expected expected = readExpected(folder.filePath(stem + u".expected"_s));
        // Berlin and New York at least: east and west of UTC.
        QStringList zones;
        for (const auto &[zone, lines] : expected.byZone)
            zones << zone;
        EXPECT_TRUE(zones.contains(u"Europe/Berlin"_s) && zones.contains(u"America/New_York"_s))
            << qPrintable(stem);
        for (const auto &[zone, lines] : expected.byZone)
            EXPECT_EQ(readIn(bytes, zone, expected), lines)
                << qPrintable(stem) << " in " << qPrintable(zone);
    }
}
