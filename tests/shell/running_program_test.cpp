// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "platform/linux/single_instance.h"
#include "platform/user_defaults.h"

namespace
{

using namespace std::chrono_literals;

// Generous bounds on a loaded machine; a run that works takes a fraction of them.
constexpr int kStartMs = 60000;
constexpr int kQuitMs = 30000;

// The program itself in a child process, on the offscreen platform, with folders of its
// own and no session bus: nothing of the user's is read or written.
class RunningKelvo
{
public:
    RunningKelvo()
    {
        EXPECT_TRUE(m_dir.isValid());
        for (const char *folder : { "home", "data", "config", "cache", "run" })
            QDir(m_dir.path()).mkpath(folder);
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~RunningKelvo()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
            m_process.kill();
            m_process.waitForFinished(kQuitMs);
        }
    }

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }
    QString document() const { return path("data/Quorvel/state.json"); }
    QString lock() const { return path("data/Quorvel/kelvo.lock"); }
    QString socket() const { return path(QStringLiteral("run/kelvo-%1.socket").arg(::getuid())); }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_DATA_HOME", path("data"));
        // No installed Kelvo's menu entry, which keeps a build folder's run from writing its own.
        env.insert("XDG_DATA_DIRS", path("share"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path("no-bus"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Under the leak checker the status is the program's own, not the checker's.
        env.insert("LSAN_OPTIONS", env.value("LSAN_OPTIONS") + ":exitcode=0");
        return env;
    }

    // Started, listening for a later launch (its quit signals are taken by then), and
    // launched: a run from the build folder enters itself in the menu after the document
    // is read, so what a test then puts in the document's place comes after the load.
    bool start()
    {
        m_process.setProcessEnvironment(environment());
        m_process.start(QStringLiteral(KELVO_PROGRAM), {});
        if (!m_process.waitForStarted(kStartMs))
            return false;
        return QTest::qWaitFor(
                   [&] {
                       return (QFileInfo::exists(socket())
                                  && QFileInfo::exists(path("data/applications")))
                           || m_process.state() == QProcess::NotRunning;
                   },
                   kStartMs)
            && m_process.state() == QProcess::Running;
    }

    // Waits for the end of the run.
    bool finished() { return m_process.waitForFinished(kQuitMs); }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace

// Every quit signal ends the run through its quit path, whether the document can be
// saved or not, and never waits for anyone: saved, status 0; not saved, status 1 and a
// line saying what was lost and why. Either way the lock is released.
TEST(RunningProgram, EveryQuitSignalQuitsThroughTheQuitPathWithoutWaiting)
{
    struct Case {
        const char *name;
        int signal;
        bool savable;
    };
    for (const Case &c : { Case { "SIGTERM", SIGTERM, true }, Case { "SIGINT", SIGINT, true },
             Case { "SIGHUP", SIGHUP, true }, Case { "SIGTERM", SIGTERM, false },
             Case { "SIGHUP", SIGHUP, false } }) {
        SCOPED_TRACE(std::string(c.name) + (c.savable ? ", savable" : ", not savable"));
        RunningKelvo kelvo;
        ASSERT_TRUE(kelvo.start()) << kelvo.process().readAllStandardError().toStdString();
        QFile::remove(kelvo.document());
        // A folder where the document goes makes every save fail.
        if (!c.savable) {
            ASSERT_TRUE(QDir().mkpath(kelvo.document() + "/blocked"));
        }

        ASSERT_EQ(::kill(kelvo.pid(), c.signal), 0);
        ASSERT_TRUE(kelvo.finished()) << "still running after " << c.name;
        const QString errors = QString::fromUtf8(kelvo.process().readAllStandardError());
        EXPECT_EQ(kelvo.process().exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(kelvo.process().exitCode(), c.savable ? 0 : 1) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(kelvo.lock()));
        EXPECT_EQ(QFileInfo(kelvo.document()).isFile(), c.savable);
        const QString line
            = QStringLiteral("Kelvo: quit on %1 without saving the latest changes to “%2”. "
                             "Changes couldn’t be saved to “%2”: ")
                  .arg(c.name, kelvo.document());
        EXPECT_EQ(errors.contains(line), !c.savable) << errors.toStdString();
    }
}

// A first instance that is stopped still takes the connection (the system queues it) but
// never answers: a later launch says so, naming its process, instead of reporting that
// its window opens. Once it runs again it answers.
TEST(RunningProgram, ALaterLaunchTellsAStoppedFirstInstanceFromARunningOne)
{
    RunningKelvo kelvo;
    ASSERT_TRUE(kelvo.start()) << kelvo.process().readAllStandardError().toStdString();
    ASSERT_EQ(::kill(kelvo.pid(), SIGSTOP), 0);

    SingleInstance frozen(kelvo.lock(), kelvo.socket(), 300ms);
    EXPECT_EQ(frozen.claim(), SingleInstance::Role::NotAnswering);
    EXPECT_EQ(frozen.notAnsweringText(),
        QStringLiteral("Kelvo is already running (process %1) but is not answering.")
            .arg(kelvo.pid()));

    ASSERT_EQ(::kill(kelvo.pid(), SIGCONT), 0);
    SingleInstance later(kelvo.lock(), kelvo.socket(), std::chrono::milliseconds(kQuitMs));
    EXPECT_EQ(later.claim(), SingleInstance::Role::Secondary);

    // The program itself, launched again, hears the answer and leaves the first running.
    QProcess second;
    second.setProcessEnvironment(kelvo.environment());
    second.start(QStringLiteral(KELVO_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(kQuitMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("its window was asked to open"));
    EXPECT_EQ(kelvo.process().state(), QProcess::Running);

    ASSERT_EQ(::kill(kelvo.pid(), SIGTERM), 0);
    EXPECT_TRUE(kelvo.finished());
    EXPECT_EQ(kelvo.process().exitCode(), 0);
}

// Named pipes in place of the document and of the settings file are looked at, never
// read: the program starts as with a document it may not read, leaves both as they are
// and still ends on a quit signal.
TEST(RunningProgram, NamedPipesInPlaceOfItsFilesNeitherHoldNorChangeARun)
{
    RunningKelvo kelvo;
    // The settings file's own name, as the program's user defaults name it.
    const QString settings
        = kelvo.path("config/Quorvel/" + QFileInfo(UserDefaults::defaultPath()).fileName());
    for (const QString &file : { kelvo.document(), settings }) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    ASSERT_TRUE(kelvo.start()) << kelvo.process().readAllStandardError().toStdString();
    ASSERT_EQ(::kill(kelvo.pid(), SIGTERM), 0);
    ASSERT_TRUE(kelvo.finished()) << "still running after SIGTERM";
    EXPECT_EQ(kelvo.process().exitStatus(), QProcess::NormalExit);
    for (const QString &file : { kelvo.document(), settings }) {
        struct stat info {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << file.toStdString();
    }
}
