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
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QString state(const QString &desktop) const
    {
        return path("home/.cache/Quorvel/kelvo-focus-" + desktop + ".pid");
    }

    // Runs the sample shipped as `desktop`/`name`; its exit status.
    int run(const QString &desktop, const QString &name, const QStringList &arguments = {})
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
    const QString shared = QStringLiteral("/tmp/kelvo-focus-gnome-%1.pid").arg(::getuid());
    QFile::remove(shared);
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
    QFile::remove(shared);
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
        const QString shared
            = QStringLiteral("/tmp/kelvo-focus-%1-%2.pid").arg(desktop).arg(::getuid());
        const struct {
            const char *what;
            QString file;
            QByteArray content;
            bool openRuntime;
        } cases[] = {
            // GNOME's old shared name is another test's (ctest runs them side by side).
            { "the old shared name", desktop == "kde" ? shared : state(desktop),
                QByteArray::number(pid), false },
            { "no start time", state(desktop), QByteArray::number(pid), false },
            { "another start time", state(desktop), QByteArray::number(pid) + " 1\n", false },
            { "a runtime folder others can write to",
                path("open-runtime/kelvo-focus-" + desktop + ".pid"), right, true },
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(desktop.toStdString() + ": " + c.what);
            ASSERT_TRUE(QDir().mkpath(path("home/.cache/Quorvel")));
            if (c.file == shared) {
                QFile::remove(shared);
                asAnotherUser(QStringLiteral("echo %1 > '%2'").arg(pid).arg(shared));
            } else {
                writeSampleFile(c.file, c.content);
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
