#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include "app/store.h"

namespace
{

constexpr const char *kChildVariable = "KELVO_CRASH_CHILD_FILE";
constexpr int kHistory = 5000;
constexpr int kRuns = 30;

SavedState largeDocument()
{
    SavedState state = SavedState::fresh(Instant { 787000000 });
    state.onboardingComplete = true;
    QList<Moment> history;
    history.reserve(kHistory);
    for (int i = 0; i < kHistory; ++i) {
        Moment moment;
        moment.title = QStringLiteral("Visit %1").arg(i);
        moment.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
        moment.date = Instant { 787000000.0 + i };
        moment.messageKey = KelvoMessage::water;
        history.append(moment);
    }
    state.moments = history.mid(0, 100);
    state.activityHistory = history;
    return state;
}

} // namespace

// Run only as the child of the test below: saves a large document again and again
// until it is killed.
TEST(StoreCrashChild, SavesUntilKilled)
{
    const QString file = qEnvironmentVariable(kChildVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash-safety test";
    Store::Services services;
    services.startTimer = false;
    Store store(std::move(services), file);
    if (!store.data().activityHistory || store.data().activityHistory->size() != kHistory)
        store.setData(largeDocument());
    for (qint64 round = 1;; ++round) {
        std::printf("begin %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
        store.change([&](SavedState &state) { state.focusMinutes = round; });
        std::printf("saved %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}

// A process killed at any moment during a save leaves a document that loads: the old
// one or the new one, never a partial one.
TEST(StoreCrashSafety, KillingTheProcessMidSaveAlwaysLeavesALoadableDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Quorvel/state.json"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), file);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());

    qint64 lastRound = 0;
    int killedAfterFirstSave = 0;
    int insideSave = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=StoreCrashChild.SavesUntilKilled") });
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
        QString failure;
        const auto loaded = SavedState::decode(in.readAll(), &failure);
        ASSERT_TRUE(loaded) << "run " << run << ": " << failure.toStdString();
        ASSERT_TRUE(loaded->activityHistory);
        EXPECT_EQ(loaded->activityHistory->size(), kHistory);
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
