#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/linux/single_instance.h"

namespace
{

// A later launch waits for the first one's answer, which this thread's event loop gives:
// the later claim runs on a thread of its own while this one serves the first.
SingleInstance::Role claimBesideTheFirst(SingleInstance &later)
{
    std::future<SingleInstance::Role> role
        = std::async(std::launch::async, [&later] { return later.claim(); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return role.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        30000));
    return role.get();
}

} // namespace

TEST(SingleInstance, ASecondLaunchAsksTheFirstToShowItsWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
    const QString socket = QDir(dir.path()).filePath("kelvo.socket");

    SingleInstance first(lock, socket);
    ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);
    QSignalSpy shown(&first, &SingleInstance::activationRequested);

    SingleInstance second(lock, socket);
    EXPECT_EQ(claimBesideTheFirst(second), SingleInstance::Role::Secondary);
    // Asked before it answered.
    EXPECT_EQ(shown.count(), 1);
}

TEST(SingleInstance, ALeftoverSocketFromACrashedRunDoesNotBlockTheNextOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = QDir(dir.path()).filePath("kelvo.lock");
    const QString socket = QDir(dir.path()).filePath("kelvo.socket");
    QFile leftover(socket);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance instance(lock, socket);
    EXPECT_EQ(instance.claim(), SingleInstance::Role::Primary);
    SingleInstance again(lock, socket);
    QSignalSpy shown(&instance, &SingleInstance::activationRequested);
    EXPECT_EQ(claimBesideTheFirst(again), SingleInstance::Role::Secondary);
    EXPECT_EQ(shown.count(), 1);
}

// A data folder that cannot hold the lock: the launch goes on alone instead of taking the
// failure for a running instance, and says why. (A file in the folder's place fails even
// for root, who may write anywhere.)
TEST(SingleInstance, ALockThatCannotBeCreatedIsNotARunningInstance)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(QDir(dir.path()).filePath("Quorvel"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
    const QString socket = QDir(dir.path()).filePath("kelvo.socket");

    SingleInstance first(lock, socket);
    ASSERT_EQ(first.claim(), SingleInstance::Role::Unlocked);
    EXPECT_TRUE(first.lockFailure().contains(QStringLiteral("kelvo.lock")));

    // The one that runs still answers a later launch.
    QSignalSpy shown(&first, &SingleInstance::activationRequested);
    SingleInstance second(lock, socket);
    EXPECT_EQ(claimBesideTheFirst(second), SingleInstance::Role::Secondary);
    EXPECT_EQ(shown.count(), 1);
}

// The launch takes the lock before the application is set up, then claims as usual.
TEST(SingleInstance, ALockTakenEarlyIsKeptByTheClaim)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
    const QString socket = QDir(dir.path()).filePath("kelvo.socket");

    SingleInstance first(lock, socket);
    ASSERT_TRUE(first.takeLock());
    EXPECT_TRUE(first.takeLock());
    ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);

    SingleInstance second(lock, socket);
    EXPECT_FALSE(second.takeLock());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);
    EXPECT_EQ(claimBesideTheFirst(second), SingleInstance::Role::Secondary);
    EXPECT_EQ(shown.count(), 1);
}

// The first instance holds the lock but never answers: not listening (yet, or ever), or
// listening but not serving its socket (hung). The later launch waits its time and says
// so instead of reporting a window that never opens.
TEST(SingleInstance, AFirstInstanceThatNeverAnswersIsReportedAsNotAnswering)
{
    using namespace std::chrono_literals;
    for (const bool listening : { false, true }) {
        SCOPED_TRACE(listening ? "listening" : "not listening");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
        const QString socket = QDir(dir.path()).filePath("kelvo.socket");
        SingleInstance first(lock, socket);
        if (listening)
            ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);
        else
            ASSERT_TRUE(first.takeLock());

        // Claimed on this thread: the first one's socket is not served meanwhile.
        SingleInstance later(lock, socket, 200ms);
        EXPECT_EQ(later.claim(), SingleInstance::Role::NotAnswering);
        EXPECT_EQ(later.notAnsweringText(),
            QStringLiteral("Kelvo is already running (process %1) but is not answering.")
                .arg(QCoreApplication::applicationPid()));
    }
}
