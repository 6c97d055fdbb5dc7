// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/crash_document.h"
#include "support/sanitizer_scale.h"

namespace
{

constexpr int kRuns
    = SanitizerScale::rounds(30, 12, "each run starts a child, waits for its save, kills it");

// The kills' delays come from this seed, printed with any failure; KELVO_CRASH_SEED=N
// replays a run's delays.
unsigned crashSeed()
{
    if (const char *given = std::getenv("KELVO_CRASH_SEED"))
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device {}();
}

} // namespace

// A process killed at any moment during a save leaves a document that loads: the old
// one or the new one, never a partial one.
TEST(StoreCrashSafety, KillingTheProcessMidSaveAlwaysLeavesALoadableDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Quorvel/state.json"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());

    const unsigned seed = crashSeed();
    SCOPED_TRACE(testing::Message()
        << "kill delays from seed " << seed << " (KELVO_CRASH_SEED=" << seed << " replays them)");
    std::mt19937 delays(seed);
    std::uniform_int_distribution<int> microseconds(0, 19999);
    qint64 lastRound = 0;
    int killedAfterFirstSave = 0;
    int insideSave = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(KELVO_STORE_CRASH_CHILD), { file });
        ASSERT_TRUE(child.waitForStarted(10000));
        // Wait for the first completed save, then kill at a random moment of a later one.
        QByteArray output;
        while (!output.contains("saved ") && child.waitForReadyRead(20000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("saved ")) << child.readAllStandardError().constData();
        QThread::usleep(static_cast<unsigned long>(microseconds(delays)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        output += child.readAllStandardOutput();
        ++killedAfterFirstSave;
        // A save had begun and not finished when the kill arrived.
        if (output.lastIndexOf("begin ") > output.lastIndexOf("saved "))
            ++insideSave;

        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "run " << run;
        const auto loaded = SavedState::decode(in.readAll());
        ASSERT_TRUE(loaded.ok()) << "run " << run << ": " << loaded.failure().reason.toStdString();
        ASSERT_TRUE(loaded->activityHistory);
        EXPECT_EQ(loaded->activityHistory->size(), CrashDocument::kHistory);
        // The document on disk is the last completed save or the one after it.
        const qsizetype at = output.lastIndexOf("saved ");
        const qint64 reported = output.mid(at + 6, output.indexOf('\n', at) - at - 6).toLongLong();
        EXPECT_GE(loaded->focusMinutes, reported) << "run " << run;
        EXPECT_LE(loaded->focusMinutes, reported + 1) << "run " << run;
        lastRound = loaded->focusMinutes;
    }
    EXPECT_EQ(killedAfterFirstSave, kRuns);
    EXPECT_GE(lastRound, 1);
    std::printf("%d of %d kills landed inside a save\n", insideSave, kRuns);
    EXPECT_GT(insideSave, 0);
}
