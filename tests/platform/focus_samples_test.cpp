// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// The sample Focus shortcuts keep the process id of their timer between "On" and "Off".
// Run here as the user would, with a stand-in gsettings and no runtime folder (startx,
// su, some remote sessions): their state stays in a folder only the user can write to,
// and "Off" ends only the process "On" started.
namespace
{

constexpr quint64 kTermBit = quint64(1) << (SIGTERM - 1);

class FocusSamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(path("home")));
        ASSERT_TRUE(QDir().mkpath(path("bin")));
        QFile gsettings(path("bin/gsettings"));
        ASSERT_TRUE(gsettings.open(QIODevice::WriteOnly));
        gsettings.write("#!/bin/sh\necho \"$*\" >> \"$HOME/gsettings.log\"\n");
        gsettings.close();
        ::chmod(gsettings.fileName().toUtf8().constData(), 0755);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.remove("XDG_RUNTIME_DIR");
        m_env.remove("XDG_CACHE_HOME");
        m_env.insert("HOME", path("home"));
        m_env.insert("PATH", path("bin") + ":" + m_env.value("PATH"));
        // The test's own stand-in for a shared folder such as /tmp, open to the other user
        // as that is, and where the samples would look for one.
        ASSERT_TRUE(QDir().mkpath(path("tmp")));
        ::chmod(m_dir.path().toUtf8().constData(), 0711);
        ::chmod(path("tmp").toUtf8().constData(), 01777);
        m_env.insert("TMPDIR", path("tmp"));
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QString state(const QString &desktop) const
    {
        return path("home/.cache/Quorvel/kelvo-focus-" + desktop + ".pid");
    }
    // The name earlier samples kept their state under in the shared folder.
    QString sharedName(const QString &desktop) const
    {
        return path(QStringLiteral("tmp/kelvo-focus-%1-%2.pid").arg(desktop).arg(::getuid()));
    }

    // Runs the sample shipped as `desktop`/`name`; its exit status. What it wrote to its
    // standard error goes to `errors`, else it must write nothing there.
    int run(const QString &desktop, const QString &name, const QStringList &arguments = {},
        QByteArray *errors = nullptr)
    {
        QFile sample(":/shortcuts/" + desktop + "/" + name);
        EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
        const QString copy = path(desktop + "-" + QString(name).replace(' ', '-'));
        QFile::remove(copy);
        QFile script(copy);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(sample.readAll());
        script.close();
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start("/bin/sh", QStringList { copy } + arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        if (errors)
            *errors = process.readAllStandardError();
        else
            EXPECT_EQ(process.readAllStandardError(), "");
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

// The state letter of /proc/PID/stat ("S", "T" stopped, "Z" ended), or 0 when gone.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype at = line.lastIndexOf(") ") + 2;
    return at < line.size() ? line.at(at) : 0;
}

// A process that has not ended (a zombie has).
bool isRunning(qint64 pid)
{
    const char state = processState(pid);
    return state != 0 && state != 'Z';
}

// Whether SIGTERM was sent to `pid`, which is stopped: it waits there, pending.
bool termPending(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    quint64 pending = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
            pending |= line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return pending & kTermBit;
}

QString startTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return QString::fromLatin1(line.mid(line.lastIndexOf(") ") + 2)).split(' ').value(19);
}

void writeSampleFile(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// Runs `command` through sh as "nobody" (the other local user), else as this user.
void asAnotherUser(const QString &command)
{
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    const passwd *nobody = ::getpwnam("nobody");
    QProcess process;
    if (::geteuid() == 0 && !setpriv.isEmpty() && nobody) {
        process.start(setpriv,
            { QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                QStringLiteral("--regid=%1").arg(nobody->pw_gid), "--clear-groups", "/bin/sh", "-c",
                command });
    } else {
        process.start("/bin/sh", { "-c", command });
    }
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().data();
}

} // namespace

TEST_F(FocusSamples, GnomeFocusOffEndsTheTimerOfFocusOnKeptInAPrivateFolder)
{
    // What the earlier samples would have written through: another user's link at the
    // shared name, towards a file of the user's.
    writeSampleFile(path("mine.txt"), "mine");
    const QString shared = sharedName("gnome");
    asAnotherUser(QStringLiteral("ln -s '%1' '%2'").arg(path("mine.txt"), shared));

    writeSampleFile(path("end.txt"),
        QDateTime::currentDateTimeUtc().addSecs(600).toString(Qt::ISODate).toUtf8());
    ASSERT_EQ(run("gnome", "Kelvo Focus On", { path("end.txt") }), 0);
    EXPECT_EQ(QFile::permissions(path("home/.cache/Quorvel")) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(state("gnome")) & 0x0077, 0);
    QFile kept(state("gnome"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = kept.readAll().trimmed().split(' ');
    ASSERT_EQ(fields.size(), 2);
    const qint64 timer = fields[0].toLongLong();
    EXPECT_TRUE(isRunning(timer));
    EXPECT_EQ(fields[1], startTime(timer));

    ASSERT_EQ(run("gnome", "Kelvo Focus Off"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRunning(timer); }, 5000));
    EXPECT_FALSE(QFile::exists(state("gnome")));
    QFile log(path("home/gsettings.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(),
        "set org.gnome.desktop.notifications show-banners false\n"
        "set org.gnome.desktop.notifications show-banners true\n");
    QFile mine(path("mine.txt"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_TRUE(QFileInfo(shared).isSymLink());
}

// A state that does not name the process "On" started (planted at the old shared name,
// written without its start time or with another, or in a runtime folder others can
// write to) ends nothing. The bystander is stopped, so a signal sent to it stays pending
// where this test sees it.
TEST_F(FocusSamples, FocusOffEndsNoProcessItDidNotStart)
{
    QProcess bystander;
    bystander.start("setsid", { "sleep", "120" });
    ASSERT_TRUE(bystander.waitForStarted(10000));
    const qint64 pid = bystander.processId();
    ::kill(pid_t(pid), SIGSTOP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return processState(pid) == 'T'; }, 5000));
    const QByteArray right = QByteArray::number(pid) + ' ' + startTime(pid).toLatin1() + '\n';
    ASSERT_TRUE(QDir().mkpath(path("open-runtime")));
    ::chmod(path("open-runtime").toUtf8().constData(), 0777);

    for (const QString desktop : { "gnome", "kde" }) {
        const QString shared = sharedName(desktop);
        const struct {
            const char *what;
            QString file;
            QByteArray content;
            bool openRuntime;
            bool othersFile = false;
        } cases[] = {
            { "the old shared name", shared, QByteArray::number(pid), false },
            { "no start time", state(desktop), QByteArray::number(pid), false },
            { "another start time", state(desktop), QByteArray::number(pid) + " 1\n", false },
            { "a runtime folder others can write to",
                path("open-runtime/kelvo-focus-" + desktop + ".pid"), right, true },
            { "a file another user owns", state(desktop), right, false, true },
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(desktop.toStdString() + ": " + c.what);
            const passwd *other = ::getpwnam("nobody");
            if (c.othersFile && (::geteuid() != 0 || !other))
                continue; // only root can give a file to another user
            ASSERT_TRUE(QDir().mkpath(path("home/.cache/Quorvel")));
            if (c.file == shared) {
                QFile::remove(shared);
                asAnotherUser(QStringLiteral("echo %1 > '%2'").arg(pid).arg(shared));
            } else {
                writeSampleFile(c.file, c.content);
                if (c.othersFile) {
                    ASSERT_EQ(
                        ::chown(c.file.toUtf8().constData(), other->pw_uid, other->pw_gid), 0);
                }
            }
            if (c.openRuntime)
                m_env.insert("XDG_RUNTIME_DIR", path("open-runtime"));
            EXPECT_EQ(run(desktop, "Kelvo Focus Off"), 0);
            m_env.remove("XDG_RUNTIME_DIR");
            EXPECT_FALSE(termPending(pid));
            QFile::remove(c.file);
        }
    }
    // The check itself sees a signal that was sent.
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(termPending(pid));
    bystander.kill();
    bystander.waitForFinished(5000);
}

// The cache folder's parent is open to another user, who exchanges the user's "Quorvel"
// for her own (owner-only too, holding a state that names the user's process) right after
// the folder is made, or after the script checked it. Her folder is never used: "Off"
// refuses it or keeps to the folder it checked, ends nothing and leaves her file alone.
// Commands of the same names ahead on the search path make the exchange at those steps.
TEST_F(FocusSamples, AStateFolderExchangedUnderItsNameIsNeverUsed)
{
    const passwd *other = ::getpwnam("nobody");
    if (::geteuid() != 0 || !other)
        GTEST_SKIP() << "needs root, to give the exchanged folder to another user";
    QProcess bystander;
    bystander.start("setsid", { "sleep", "120" });
    ASSERT_TRUE(bystander.waitForStarted(10000));
    const qint64 pid = bystander.processId();
    ::kill(pid_t(pid), SIGSTOP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return processState(pid) == 'T'; }, 5000));
    const QByteArray right = QByteArray::number(pid) + ' ' + startTime(pid).toLatin1() + '\n';

    const QString swap = QStringLiteral(
        "swap() { [ -e \"$SWAP_DONE\" ] || { mv \"$SWAP_MINE\" \"$SWAP_MINE.aside\" "
        "&& mv \"$SWAP_THEIRS\" \"$SWAP_MINE\" && : >\"$SWAP_DONE\"; }; }\n");
    for (const QString command : { "mkdir", "chmod", "stat", "sed", "cut" }) {
        const QString real = QStandardPaths::findExecutable(command);
        ASSERT_FALSE(real.isEmpty()) << command.toStdString();
        const QString body = command == "mkdir"
            ? QStringLiteral(
                "'%1' \"$@\" || exit\n"
                "if [ \"$SWAP_AT\" = mkdir ]; then swap; else : >\"$SWAP_ARMED\"; fi\n")
                  .arg(real)
            : QStringLiteral(
                "if [ \"$SWAP_AT\" = after ] && [ -e \"$SWAP_ARMED\" ]; then swap; fi\n"
                "exec '%1' \"$@\"\n")
                  .arg(real);
        const QString wrapper = path("bin/" + command);
        writeSampleFile(wrapper, ("#!/bin/sh\n" + swap + body).toUtf8());
        ::chmod(wrapper.toUtf8().constData(), 0755);
    }
    const QString cache = path("open-cache");
    m_env.insert("XDG_CACHE_HOME", cache);
    m_env.insert("SWAP_MINE", cache + "/Quorvel");
    m_env.insert("SWAP_THEIRS", path("theirs"));
    m_env.insert("SWAP_DONE", path("swap-done"));
    m_env.insert("SWAP_ARMED", path("swap-armed"));

    for (const QString desktop : { "gnome", "kde" }) {
        for (const QString step : { "mkdir", "after" }) {
            SCOPED_TRACE((desktop + ", exchanged at " + step).toStdString());
            QDir(cache).removeRecursively();
            QDir(path("theirs")).removeRecursively();
            QFile::remove(path("swap-done"));
            QFile::remove(path("swap-armed"));
            ASSERT_TRUE(QDir().mkpath(cache));
            ::chmod(cache.toUtf8().constData(), 0777);
            ASSERT_TRUE(QDir().mkpath(path("theirs")));
            const QString planted = path("theirs/kelvo-focus-" + desktop + ".pid");
            writeSampleFile(planted, right);
            for (const QString &owned : { path("theirs"), planted })
                ASSERT_EQ(::chown(owned.toUtf8().constData(), other->pw_uid, other->pw_gid), 0);
            ::chmod(path("theirs").toUtf8().constData(), 0700);
            m_env.insert("SWAP_AT", step);

            QByteArray errors;
            const int status = run(desktop, "Kelvo Focus Off", {}, &errors);
            EXPECT_TRUE(QFile::exists(path("swap-done"))) << "the exchange happened";
            if (step == "mkdir") {
                EXPECT_EQ(status, 1);
                EXPECT_EQ(errors, "Not a folder of yours: " + cache.toUtf8() + "/Quorvel\n");
            } else {
                EXPECT_EQ(status, 0);
                EXPECT_EQ(errors, "");
            }
            EXPECT_FALSE(termPending(pid));
            QFile kept(cache + "/Quorvel/kelvo-focus-" + desktop + ".pid");
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "her file is left alone";
            EXPECT_EQ(kept.readAll(), right);
        }
    }
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(termPending(pid));
    bystander.kill();
    bystander.waitForFinished(5000);
}

// The KDE pair: "Off" ends the helper whose id and start time "On" kept, with all it
// started (its process group).
TEST_F(FocusSamples, KdeFocusOffEndsTheHelperItsStateNames)
{
    QProcess helper;
    helper.start("setsid", { "sh", "-c", "echo ready; sleep 120" });
    ASSERT_TRUE(helper.waitForReadyRead(10000));
    const qint64 pid = helper.processId();
    ASSERT_TRUE(QDir().mkpath(path("home/.cache/Quorvel")));
    writeSampleFile(state("kde"), QByteArray::number(pid) + ' ' + startTime(pid).toLatin1() + '\n');
    EXPECT_EQ(run("kde", "Kelvo Focus Off"), 0);
    EXPECT_TRUE(helper.waitForFinished(5000));
    EXPECT_FALSE(QFile::exists(state("kde")));
}
