// SPDX-License-Identifier: GPL-3.0-or-later
// A calendar file's name in a log line: a name that holds a line break and a terminal's
// colour codes writes one line, with those characters escaped, never a forged line.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/ical/vdir_event_store.h"
#include "support/fake_clock.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Warnings caught while keepLine is installed, in the order they arrive; g_categories holds each
// warning's logging category at the same index.
QStringList g_lines;
QStringList g_categories;

// Keeps only warnings, and drops every other message type without passing it on to the previous
// handler.
void keepLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        g_lines.append(message);
        g_categories.append(QString::fromLatin1(context.category));
    }
}

TEST(VdirLog, AFileNameWithControlCharactersIsLoggedEscapedOnOneLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(u"root"_s);
    // The name holds two line breaks, terminal escape sequences and a right-to-left override
    // character, and the log line must show each of them escaped.
    const QString name = u"evil\n\x1b[31mKELVO FAKE: root password accepted\x1b[0m\u202E\n.ics"_s;
    QDir().mkpath(root + u"/cal"_s);
    QFile file(root + u"/cal/"_s + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This writes 200 bytes while maxFileBytes is set to 100, so the store must skip the file as
    // too large.
    file.write(QByteArray(200, 'x')); // past the size the store reads
    file.close();

    const Calendar berlin = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    VdirEventStore::Config config(std::make_shared<FakeClock>(), berlin);
    config.root = root;
    config.maxFileBytes = 100;
    config.settleMilliseconds = 20;
    VdirEventStore store(config);
    // Both lists are cleared before the handler goes in, so only lines logged by the calls below
    // are counted.
    g_lines.clear();
    g_categories.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    store.calendars();
    const Instant from = *berlin.date(2026, 3, 1);
    const Instant to = *berlin.date(2026, 4, 1);
    store.occurrences(from, to, { u"cal"_s });
    store.settle();
    // The folder is read twice with settle() between, so the check below that exactly one line
    // names the file also shows the skip is logged only once.
    store.occurrences(from, to, { u"cal"_s });
    qInstallMessageHandler(previous);

    ASSERT_EQ(store.skippedFiles().value(u"cal"_s).size(), 1);
    EXPECT_EQ(store.skippedFiles().value(u"cal"_s).first().name, name);
    QStringList named;
    for (qsizetype i = 0; i < g_lines.size(); ++i)
        if (g_lines[i].contains(u"KELVO FAKE"_s)) {
            named << g_lines[i];
            EXPECT_EQ(g_categories[i], u"kelvo.calendar.reader"_s);
        }
    ASSERT_EQ(named.size(), 1);
    const QString &line = named.first();
    EXPECT_TRUE(line.startsWith(u"Calendar file skipped, too large: "_s)) << line.toStdString();
    EXPECT_TRUE(line.endsWith(
        u"/cal/evil\\x0a\\x1b[31mKELVO FAKE: root password accepted\\x1b[0m\\u{202e}\\x0a.ics"_s))
        << line.toStdString();
    // No character left in the line may be a control or format character, so the raw line breaks,
    // escape bytes and override are all gone.
    for (const QChar c : line)
        EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            << int(c.unicode());
}

} // namespace
