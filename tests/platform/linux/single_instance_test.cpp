#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/linux/single_instance.h"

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
    EXPECT_EQ(second.claim(), SingleInstance::Role::Secondary);
    ASSERT_TRUE(shown.wait(3000));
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
    EXPECT_EQ(again.claim(), SingleInstance::Role::Secondary);
    EXPECT_TRUE(shown.wait(3000));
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
    EXPECT_EQ(second.claim(), SingleInstance::Role::Secondary);
    EXPECT_TRUE(shown.wait(3000));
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
    EXPECT_EQ(second.claim(), SingleInstance::Role::Secondary);
    EXPECT_TRUE(shown.wait(3000));
}
