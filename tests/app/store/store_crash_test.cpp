#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include "app/crash_document.h"

namespace
{

constexpr int kRuns = 30;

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
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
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
