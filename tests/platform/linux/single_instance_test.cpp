// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <utility>

#include "platform/linux/single_instance.h"

namespace
{

// A later launch waits for the first one's answer, which this thread's event loop gives:
// the later claim runs on a thread of its own while this one serves the first.
SingleInstance::Role claimBesideTheFirst(
    SingleInstance &later, SingleInstance::Ask ask = SingleInstance::Ask::show)
{
    std::future<SingleInstance::Role> role
        = std::async(std::launch::async, [&later, ask] { return later.claim(ask); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return role.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        30000));
    return role.get();
}

} // namespace

// A later launch hears that the first one runs either way; only one that asks for the
// window (not a launch at login) brings it.
TEST(SingleInstance, ASecondLaunchAsksTheFirstToShowItsWindowOrOnlyWhetherItRuns)
{
    struct Case {
        SingleInstance::Ask ask;
        int shown;
    };
    for (const Case c :
        { Case { SingleInstance::Ask::show, 1 }, Case { SingleInstance::Ask::presence, 0 } }) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
        const QString socket = QDir(dir.path()).filePath("kelvo.socket");

        SingleInstance first(lock, socket);
        ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);
        QSignalSpy shown(&first, &SingleInstance::activationRequested);

        SingleInstance second(lock, socket);
        EXPECT_EQ(claimBesideTheFirst(second, c.ask), SingleInstance::Role::Secondary);
        // Asked before it answered.
        EXPECT_EQ(shown.count(), c.shown);
    }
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
// failure for a running instance, and says why, naming the folder that could not be made.
// (A file in the folder's place fails even for root, who may write anywhere.)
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
    ASSERT_FALSE(first.locked().ok());
    EXPECT_TRUE(first.locked().failure().reason.contains(blocker.fileName()))
        << first.locked().failure().reason.toStdString();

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
    ASSERT_TRUE(first.takeLock().ok());
    EXPECT_TRUE(first.takeLock().ok());
    ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);

    SingleInstance second(lock, socket);
    const Result<void> taken = second.takeLock();
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.failure().reason,
        QStringLiteral("Another Kelvo holds the lock file “%1”.")
            .arg(QDir::toNativeSeparators(lock)));
    QSignalSpy shown(&first, &SingleInstance::activationRequested);
    EXPECT_EQ(claimBesideTheFirst(second), SingleInstance::Role::Secondary);
    EXPECT_EQ(shown.count(), 1);
}

// The first instance holds the lock but never answers: listening but not serving its
// socket (stopped, hung). The later launch waits its time and says so instead of
// reporting a window that never opens.
TEST(SingleInstance, AFirstInstanceThatNeverAnswersIsReportedAsNotAnswering)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
    const QString socket = QDir(dir.path()).filePath("kelvo.socket");
    SingleInstance first(lock, socket);
    ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);

    // Claimed on this thread: the first one's socket is not served meanwhile.
    SingleInstance later(lock, socket, 200ms);
    EXPECT_EQ(later.claim(), SingleInstance::Role::NotAnswering);
    EXPECT_EQ(later.notAnsweringText(),
        QStringLiteral("Kelvo is already running (process %1) but is not answering.")
            .arg(QCoreApplication::applicationPid()));
}

// The lock is held but nothing of this user's listens where this launch looks: the
// running one has another runtime folder (a launch from su, or without a session), or
// runs on another host sharing the data folder. That is said as it is, not as a frozen
// instance.
TEST(SingleInstance, AnInstanceListeningElsewhereIsReportedAsUnreachable)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
    SingleInstance first(lock, QDir(dir.path()).filePath("run/kelvo.socket"));
    ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);

    SingleInstance later(lock, QDir(dir.path()).filePath("other/kelvo.socket"), 200ms);
    EXPECT_EQ(later.claim(), SingleInstance::Role::Unreachable);
    EXPECT_EQ(later.unreachableText(),
        QStringLiteral("Another Kelvo (process %1) uses this data and can’t be reached from here.")
            .arg(QCoreApplication::applicationPid()));
}

// Whatever the umask, the lock's folder (the data folder) and the lock file are the
// user's alone, and a data folder an older run left open is narrowed.
TEST(SingleInstance, TheLockAndItsFolderAreOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = QDir(dir.path()).filePath("share/Quorvel");
    const QString run = QDir(dir.path()).filePath("run");
    const mode_t umask = ::umask(0);
    {
        SingleInstance first(data + "/kelvo.lock", run + "/kelvo.socket");
        EXPECT_EQ(first.claim(), SingleInstance::Role::Primary);
        EXPECT_TRUE(first.listening().ok());
        for (const QString &folder : { QDir(dir.path()).filePath("share"), data, run })
            EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0) << folder.toStdString();
        EXPECT_EQ(QFile::permissions(data + "/kelvo.lock") & 0x0077, 0);
    }
    ::chmod(data.toUtf8().constData(), 0755);
    SingleInstance again(data + "/kelvo.lock", run + "/kelvo.socket");
    EXPECT_EQ(again.claim(), SingleInstance::Role::Primary);
    ::umask(umask);
    EXPECT_EQ(QFile::permissions(data) & 0x0077, 0);
}

// Without a runtime folder of the user's alone the socket goes to a private folder in
// the user's cache, never to a shared folder where another user could take the name.
TEST(SingleInstance, WithoutAPrivateRuntimeFolderTheSocketIsInAPrivateCacheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    const QString open = QDir(dir.path()).filePath("open");
    QDir().mkpath(open);
    ::chmod(open.toUtf8().constData(), 0777);
    qputenv("XDG_CACHE_HOME", QDir(dir.path()).filePath("cache").toUtf8());
    const QString expected
        = QDir(dir.path())
              .filePath(QStringLiteral("cache/Quorvel/kelvo-%1.socket").arg(::getuid()));
    for (const QByteArray &value : { QByteArray(), open.toUtf8(), QByteArray("/nonexistent") }) {
        SCOPED_TRACE(value.toStdString());
        if (value.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(SingleInstance::defaultSocketPath(), expected);
    }
    const QString mine = QDir(dir.path()).filePath("mine");
    QDir().mkpath(mine);
    ::chmod(mine.toUtf8().constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", mine.toUtf8());
    EXPECT_EQ(SingleInstance::defaultSocketPath(),
        QDir(mine).filePath(QStringLiteral("kelvo-%1.socket").arg(::getuid())));
    for (const auto &[name, value] :
        { std::pair { "XDG_RUNTIME_DIR", runtime }, std::pair { "XDG_CACHE_HOME", cache } }) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

namespace
{

// Starts the socket peer as "nobody", another local user; false, with the reason, when
// that cannot be done here.
bool startAsAnotherUser(QProcess &peer, const QStringList &arguments, QString *why)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || setpriv.isEmpty() || !nobody) {
        *why = QStringLiteral("Running a process as another user needs root, setpriv and a "
                              "\"nobody\" user.");
        return false;
    }
    peer.start(setpriv,
        QStringList { QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
            QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
            QStringLiteral(KELVO_LOCAL_SOCKET_PEER) }
            + arguments);
    return peer.waitForStarted(10000);
}

} // namespace

// Another user listens first where this launch looks (a shared folder): the launch
// neither takes it for its own running instance nor tells it anything.
TEST(SingleInstance, AListenerOfAnotherUserIsNoRunningInstance)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shared = QDir(dir.path()).filePath("shared");
    QDir().mkpath(shared);
    ::chmod(dir.path().toUtf8().constData(), 0755);
    ::chmod(shared.toUtf8().constData(), 01777);
    const QString socket = QDir(shared).filePath("kelvo.socket");
    const QString heard = QDir(shared).filePath("heard");

    QProcess impostor;
    QString why;
    if (!startAsAnotherUser(impostor, { "listen", socket, heard }, &why))
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(impostor.waitForReadyRead(10000));
    EXPECT_EQ(impostor.readAllStandardOutput(), "ready\n");

    const QString lock = QDir(dir.path()).filePath("Quorvel/kelvo.lock");
    SingleInstance first(lock, QDir(dir.path()).filePath("run/kelvo.socket"));
    ASSERT_TRUE(first.takeLock().ok());
    SingleInstance later(lock, socket, 300ms);
    EXPECT_EQ(later.claim(), SingleInstance::Role::Unreachable);
    EXPECT_FALSE(QFile::exists(heard));
    impostor.kill();
    impostor.waitForFinished(5000);
}

// Another user who reaches the running instance's socket is not answered, and the
// window is not asked to open.
TEST(SingleInstance, TheRunningInstanceDoesNotAnswerAnotherUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = QDir(dir.path()).filePath("run/kelvo.socket");
    SingleInstance first(QDir(dir.path()).filePath("Quorvel/kelvo.lock"), socket);
    ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);
    QSignalSpy shown(&first, &SingleInstance::activationRequested);
    // Only the socket's modes keep others out; here they are opened to see the check
    // behind them.
    ::chmod(dir.path().toUtf8().constData(), 0755);
    ::chmod(QDir(dir.path()).filePath("run").toUtf8().constData(), 0755);
    ::chmod(socket.toUtf8().constData(), 0777);

    QProcess other;
    QString why;
    if (!startAsAnotherUser(other, { "ask", socket }, &why))
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().data();
    EXPECT_EQ(other.readAllStandardOutput(), "");
    EXPECT_EQ(shown.count(), 0);

    // The user's own launch is still answered.
    SingleInstance second(QDir(dir.path()).filePath("Quorvel/kelvo.lock"), socket);
    EXPECT_EQ(claimBesideTheFirst(second), SingleInstance::Role::Secondary);
    EXPECT_EQ(shown.count(), 1);
}
