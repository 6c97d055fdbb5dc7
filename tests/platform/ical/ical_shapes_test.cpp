// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QSet>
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
// times) replaces the default window, January to July 2026. Each shape is its own test,
// named after the file; a file without its partner fails by name.
//
// A new shape's first expectation: write `name.ics`, then run
//   KELVO_WRITE_SHAPES=1 platform_ical_tests --gtest_filter='Shapes/IcalShape.*name*'
// which writes what the reader makes of it as `name.expected`, headed by an UNCHECKED
// line. The test fails while that line is there: check every occurrence by hand against
// RFC 5545 (not against the reader), correct what is wrong, then delete the line.
namespace
{
struct Expected {
    Instant from;
    Instant to;
    QList<std::pair<QString, QStringList>> byZone; // zone, lines
    bool unchecked = false;
};

constexpr QStringView kUnchecked = u"# UNCHECKED";

Instant utc(const QString &text)
{
    return Instant::fromDateTime(QDateTime::fromString(text, Qt::ISODate));
}

Expected readExpected(const QString &path)
{
    Expected expected { utc(u"2026-01-01T00:00:00Z"_s), utc(u"2026-08-01T00:00:00Z"_s), {} };
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return expected;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(kUnchecked))
            expected.unchecked = true;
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

namespace
{
const QDir &shapesFolder()
{
    static const QDir folder(QStringLiteral(KELVO_ICAL_SHAPES));
    return folder;
}

// Every shape named by either of its files, so that an orphan is a case of its own.
std::vector<QString> shapeNames()
{
    QSet<QString> stems;
    for (const QString &name :
        shapesFolder().entryList({ u"*.ics"_s, u"*.expected"_s }, QDir::Files))
        stems.insert(name.left(name.lastIndexOf(u'.')));
    QStringList sorted(stems.begin(), stems.end());
    sorted.sort();
    return { sorted.begin(), sorted.end() };
}

// The expectations a reviewer starts from: what the reader makes of the file now.
QByteArray firstExpectation(const QByteArray &bytes, const Expected &window)
{
    QString text = kUnchecked.toString()
        + u": written from the reader's own output. Check each line by hand, then delete "
          "this one.\n"_s;
    for (const QString &zone : { u"Europe/Berlin"_s, u"America/New_York"_s }) {
        text += u"\nin "_s + zone + u":\n"_s;
        for (const QString &line : readIn(bytes, zone, window))
            text += line + u'\n';
    }
    return text.toUtf8();
}

class IcalShape : public testing::TestWithParam<QString>
{
};
} // namespace

TEST_P(IcalShape, ReadsAsItsExpectedOccurrencesInEveryZone)
{
    const QString stem = GetParam();
    const QString icsPath = shapesFolder().filePath(stem + u".ics"_s);
    const QString expectedPath = shapesFolder().filePath(stem + u".expected"_s);
    QFile ics(icsPath);
    ASSERT_TRUE(ics.open(QIODevice::ReadOnly))
        << "no " << qPrintable(stem) << ".ics beside its " << qPrintable(stem) << ".expected";
    const QByteArray bytes = ics.readAll();
    if (!QFile::exists(expectedPath)) {
        const Expected window = readExpected(QString());
        if (qEnvironmentVariableIsSet("KELVO_WRITE_SHAPES")) {
            QFile out(expectedPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            out.write(firstExpectation(bytes, window));
        }
        FAIL() << "no " << qPrintable(stem) << ".expected beside " << qPrintable(stem)
               << ".ics; the reader's output, to be checked by hand:\n"
               << firstExpectation(bytes, window).constData();
    }
    const Expected expected = readExpected(expectedPath);
    EXPECT_FALSE(expected.unchecked) << qPrintable(stem)
                                     << ".expected is not checked yet: check it, then delete "
                                        "its UNCHECKED line";
    // Berlin and New York at least: east and west of UTC.
    QStringList zones;
    for (const auto &[zone, lines] : expected.byZone)
        zones << zone;
    EXPECT_TRUE(zones.contains(u"Europe/Berlin"_s) && zones.contains(u"America/New_York"_s));
    for (const auto &[zone, lines] : expected.byZone)
        EXPECT_EQ(readIn(bytes, zone, expected), lines) << "in " << qPrintable(zone);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IcalShape, testing::ValuesIn(shapeNames()),
    [](const testing::TestParamInfo<QString> &shape) {
        QString name = shape.param;
        for (QChar &c : name) {
            if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
                c = u'_';
        }
        return name.toStdString();
    });

TEST(IcalShapes, TheFolderHoldsShapes)
{
    EXPECT_FALSE(shapeNames().empty()) << KELVO_ICAL_SHAPES;
}
