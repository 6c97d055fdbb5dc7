// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/launcher_entry.h"
#include "platform/linux/autostart_entry.h"

namespace
{

bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// XDG_CONFIG_HOME points at `folder` for the scope, then is as it was: unset when it was
// unset, since an empty value is not the same to every reader.
class ConfigHomeFor
{
public:
    explicit ConfigHomeFor(const QString &folder)
        : m_was(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        , m_value(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", folder.toUtf8());
    }
    ~ConfigHomeFor()
    {
        if (m_was)
            qputenv("XDG_CONFIG_HOME", m_value);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ConfigHomeFor(const ConfigHomeFor &) = delete;
    ConfigHomeFor &operator=(const ConfigHomeFor &) = delete;

private:
    bool m_was;
    QByteArray m_value;
};

// A program named kelvo for the scope, found by its path or by its name on PATH: the
// switch reads on only while the entry starts a program that is there.
class ExistingKelvo
{
public:
    ExistingKelvo()
        : m_path(qgetenv("PATH"))
    {
        const QString folder = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(folder);
        QFile program(this->program());
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        EXPECT_TRUE(QFile::setPermissions(
            this->program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (folder + QLatin1Char(':')).toUtf8() + m_path);
    }
    ~ExistingKelvo() { qputenv("PATH", m_path); }
    ExistingKelvo(const ExistingKelvo &) = delete;
    ExistingKelvo &operator=(const ExistingKelvo &) = delete;

    QString program() const { return m_dir.filePath(QStringLiteral("bin/kelvo")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace

TEST(AutostartEntry, LivesInTheConfigFoldersAutostartFolder)
{
    QTemporaryDir config;
    const ConfigHomeFor scope(config.path());
    EXPECT_EQ(AutostartEntry(QStringLiteral("/usr/bin/kelvo")).path(),
        config.path() + QStringLiteral("/autostart/io.github.quorvel.Kelvo.desktop"));
}

TEST(AutostartEntry, OnWritesAnEntryOffRemovesIt)
{
    const ExistingKelvo kelvo;
    QTemporaryDir config;
    AutostartEntry entry(kelvo.program(), config.path());
    EXPECT_FALSE(entry.enabled());
    EXPECT_TRUE(entry.setEnabled(true).ok());
    EXPECT_TRUE(entry.enabled());
    EXPECT_TRUE(readText(entry.path())
                    .contains(("\nExec=\"" + kelvo.program() + "\" --background\n").toUtf8()));
    EXPECT_TRUE(readText(entry.path()).contains(("\nTryExec=" + kelvo.program() + "\n").toUtf8()));
    EXPECT_TRUE(entry.setEnabled(false).ok());
    EXPECT_FALSE(QFileInfo::exists(entry.path()));
    EXPECT_FALSE(entry.enabled());
    EXPECT_TRUE(entry.setEnabled(false).ok()); // nothing left to remove
}

TEST(AutostartEntry, AnEntryThatHidesItselfReadsAsOffUntilSwitchedOn)
{
    struct Case {
        const char *text;
        bool enabled;
    } cases[] = {
        { "[Desktop Entry]\nType=Application\nExec=kelvo\n", true },
        { "[Desktop Entry]\nType=Application\nHidden=true\nExec=kelvo\n", false },
        { "[Desktop Entry]\r\nHidden = true\r\nExec=kelvo\r\n", false },
        { "[Desktop Entry]\nHidden=false\nExec=kelvo\n", true },
        { "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\nExec=kelvo\n", false },
        { "[Desktop Entry]\nExec=kelvo\n[Desktop Action quit]\nHidden=true\n", true },
    };
    const ExistingKelvo kelvo;
    for (const Case &c : cases) {
        QTemporaryDir config;
        AutostartEntry entry(kelvo.program(), config.path());
        ASSERT_TRUE(writeText(entry.path(), c.text));
        EXPECT_EQ(entry.enabled(), c.enabled) << c.text;
        EXPECT_TRUE(entry.setEnabled(true).ok());
        EXPECT_TRUE(entry.enabled()) << c.text;
    }
}

// Before the app id named it, the entry was "kelvo.desktop": such an entry still opens
// Kelvo at login, so it reads as on, and the next switch replaces or removes it. A file
// of that name that Kelvo did not write is left alone.
TEST(AutostartEntry, AnEntryUnderTheOldNameCountsAndGoesAtTheNextSwitch)
{
    const ExistingKelvo kelvo;
    const QByteArray legacyText = "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Kelvo\n"
                                  "Comment=Your everyday companion\n"
                                  "Exec=\""
        + kelvo.program().toUtf8()
        + "\"\n"
          "Icon=kelvo\n"
          "Terminal=false\n"
          "Categories=Utility;\n";
    for (const bool on : { true, false }) {
        QTemporaryDir config;
        const QString legacy = config.filePath(QStringLiteral("autostart/kelvo.desktop"));
        ASSERT_TRUE(writeText(legacy, legacyText));
        AutostartEntry entry(QStringLiteral("kelvo"), config.path());
        EXPECT_TRUE(entry.enabled());
        EXPECT_TRUE(entry.setEnabled(on).ok());
        EXPECT_FALSE(QFileInfo::exists(legacy));
        EXPECT_EQ(entry.enabled(), on);
        EXPECT_EQ(QFileInfo::exists(entry.path()), on);
    }
    QTemporaryDir config;
    const QString other = config.filePath(QStringLiteral("autostart/kelvo.desktop"));
    ASSERT_TRUE(writeText(other, "[Desktop Entry]\nType=Application\nName=Kelvo\nExec=kelvo\n"));
    AutostartEntry entry(QStringLiteral("kelvo"), config.path());
    EXPECT_FALSE(entry.enabled());
    EXPECT_TRUE(entry.setEnabled(true).ok());
    EXPECT_TRUE(entry.setEnabled(false).ok());
    EXPECT_TRUE(QFileInfo::exists(other));
}

// An entry written before it named a TryExec would keep starting a removed program at
// every login, and one without "--background" opens the window there: the next run of
// the same command rewrites either. Anything else stays.
TEST(AutostartEntry, RenewingUpdatesOnlyAnEarlierEntryOfTheSameCommand)
{
    const QByteArray earlier = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Kelvo\n"
                               "Comment=Gentle reminders from a companion at the top of your "
                               "screen\n"
                               "Exec=kelvo\n"
                               "Icon=io.github.quorvel.Kelvo\n"
                               "Terminal=false\n"
                               "Categories=Utility;\n"
                               "StartupWMClass=Kelvo\n";
    const QByteArray withTryExec
        = QByteArray(earlier).replace("Exec=kelvo", "TryExec=kelvo\nExec=kelvo");
    const QByteArray otherCommand = QByteArray(earlier).replace("Exec=kelvo", "Exec=\"/b/kelvo\"");
    const QByteArray users = "[Desktop Entry]\nType=Application\nName=Mine\nExec=kelvo\n";
    const QByteArray hidden = QByteArray(earlier) + "Hidden=true\n";
    struct Case {
        QByteArray before;
        bool renewed;
    } cases[] = {
        { earlier, true },
        { withTryExec, true },
        { otherCommand, false },
        { users, false },
        { hidden, false },
    };
    for (const Case &c : cases) {
        QTemporaryDir config;
        AutostartEntry entry(QStringLiteral("kelvo"), config.path());
        ASSERT_TRUE(writeText(entry.path(), c.before));
        entry.renew(AutostartEntry::Run::buildFolder);
        const QByteArray after = readText(entry.path());
        EXPECT_EQ(after != c.before, c.renewed) << c.before.constData();
        if (c.renewed) {
            EXPECT_TRUE(after.contains("\nTryExec=kelvo\nExec=kelvo --background\n"))
                << after.constData();
        }
    }
    QTemporaryDir config;
    AutostartEntry absent(QStringLiteral("kelvo"), config.path());
    absent.renew(AutostartEntry::Run::installed);
    EXPECT_FALSE(QFileInfo::exists(absent.path()));
}

// The desktop skips an entry whose program is gone (TryExec): the switch reads on only
// while the entry starts a Kelvo that is there, by its path or by its name.
TEST(AutostartEntry, TheSwitchReadsOnOnlyWhileTheProgramTheEntryStartsIsThere)
{
    const ExistingKelvo kelvo;
    const struct {
        const char *what;
        QString command;
        bool enabled;
    } cases[] = {
        { "an installed program by name", QStringLiteral("kelvo"), true },
        { "a build folder's program", kelvo.program(), true },
        { "a build folder since deleted", QStringLiteral("/gone/build/src/kelvo"), false },
        { "a name nothing on the path answers", QStringLiteral("kelvo-not-installed"), false },
    };
    for (const auto &c : cases) {
        QTemporaryDir config;
        AutostartEntry entry(c.command, config.path());
        ASSERT_TRUE(entry.setEnabled(true).ok()) << c.what;
        EXPECT_EQ(entry.enabled(), c.enabled) << c.what;
    }
    // An entry without TryExec, read by its Exec line.
    QTemporaryDir config;
    AutostartEntry entry(QStringLiteral("kelvo"), config.path());
    ASSERT_TRUE(writeText(entry.path(),
        "[Desktop Entry]\nType=Application\nExec=\"/gone/Kelvo app/kelvo\" --background\n"));
    EXPECT_FALSE(entry.enabled());
    ASSERT_TRUE(writeText(entry.path(),
        ("[Desktop Entry]\nType=Application\nExec=\"" + kelvo.program() + "\" --background\n")
            .toUtf8()));
    EXPECT_TRUE(entry.enabled());
}

// Switched on in a build folder's run, then installed: the installed Kelvo's entry starts
// itself, as the build's menu entry gives way to the package's; a build folder's run
// leaves the installed program's entry alone.
TEST(AutostartEntry, TheInstalledKelvoTakesOverTheEntryABuildFolderWrote)
{
    const QString build = QStringLiteral("/home/me/kelvo/build/src/kelvo");
    const struct {
        const char *what;
        QString wrote;
        AutostartEntry::Run run;
        QString runs;
        QString expected;
    } cases[] = {
        { "installed after a build", build, AutostartEntry::Run::installed, QStringLiteral("kelvo"),
            QStringLiteral("kelvo") },
        { "a build after installing", QStringLiteral("kelvo"), AutostartEntry::Run::buildFolder,
            build, QStringLiteral("kelvo") },
        { "another build folder", QStringLiteral("/elsewhere/kelvo"),
            AutostartEntry::Run::buildFolder, build, QStringLiteral("/elsewhere/kelvo") },
    };
    for (const auto &c : cases) {
        QTemporaryDir config;
        AutostartEntry earlier(c.wrote, config.path());
        ASSERT_TRUE(earlier.setEnabled(true).ok());
        AutostartEntry entry(c.runs, config.path());
        entry.renew(c.run);
        EXPECT_EQ(readText(entry.path()),
            LauncherEntry::text(c.expected, { QStringLiteral("--background") }).toUtf8())
            << c.what;
    }
    // One the user wrote stays theirs.
    QTemporaryDir config;
    AutostartEntry entry(QStringLiteral("kelvo"), config.path());
    const QByteArray users = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/b/kelvo\n";
    ASSERT_TRUE(writeText(entry.path(), users));
    entry.renew(AutostartEntry::Run::installed);
    EXPECT_EQ(readText(entry.path()), users);
}

// The autostart folder Kelvo makes is the user's alone, whatever the umask; one the desktop
// or the user made keeps its own permissions.
TEST(AutostartEntry, AFolderItMakesIsTheUsersAloneAndOneThereStaysAsItIs)
{
    struct Case {
        const char *what;
        std::optional<mode_t> existing; // the autostart folder's mode before, if there
        mode_t expected;
    };
    const Case cases[] = {
        { "made under a umask open to the group", std::nullopt, 0700 },
        { "there already, open to all", 0755, 0755 },
        { "there already, open to the group", 0775, 0775 },
    };
    const ExistingKelvo kelvo;
    const mode_t previous = ::umask(002);
    for (const Case &c : cases) {
        QTemporaryDir home;
        // The configuration folder is missing too: each folder made is the user's alone.
        const QString config = home.filePath(QStringLiteral("config"));
        const QString folder = config + QStringLiteral("/autostart");
        if (c.existing) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), *c.existing), 0);
        }
        AutostartEntry entry(kelvo.program(), config);
        ASSERT_TRUE(entry.setEnabled(true).ok()) << c.what;
        EXPECT_TRUE(entry.enabled()) << c.what;
        struct stat info {
        };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0) << c.what;
        EXPECT_EQ(info.st_mode & 07777, c.expected) << c.what;
        if (!c.existing) {
            ASSERT_EQ(::stat(QFile::encodeName(config).constData(), &info), 0) << c.what;
            EXPECT_EQ(info.st_mode & 07777, mode_t(0700)) << c.what;
        }
    }
    ::umask(previous);
}

TEST(AutostartEntry, AFolderThatCannotBeWrittenIsReported)
{
    QTemporaryDir config;
    ASSERT_TRUE(writeText(config.filePath(QStringLiteral("autostart")), "a file, not a folder"));
    AutostartEntry entry(QStringLiteral("/usr/bin/kelvo"), config.path());
    const Result<void> written = entry.setEnabled(true);
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.failure().reason.isEmpty());
    EXPECT_FALSE(entry.enabled());
}

// The entry as the desktop reads it: the validator accepts it, and a launcher that
// follows the Desktop Entry rules starts exactly the program, in the background: an
// absolute path with spaces, quotes and dollar signs in it, or an installed program by
// its bare name.
TEST(AutostartEntry, TheDesktopValidatesAndLaunchesTheEntry)
{
    const QString validate
        = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (validate.isEmpty() || gio.isEmpty())
        GTEST_SKIP() << "desktop-file-utils and gio are installed by tools/setup.sh";
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    auto writeProgram = [&](const QString &path) {
        ASSERT_TRUE(writeText(
            path, QStringLiteral("#!/bin/sh\necho \"$0 $# $*\" > '%1'\n").arg(marker).toUtf8()));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    };
    // No "%" here: GLib looks for the program before it expands "%%".
    const QString quoted = dir.filePath(QStringLiteral("Kelvo app/kelvo $HOME \"1\" `id`"));
    const QString installed = dir.filePath(QStringLiteral("bin/kelvo"));
    writeProgram(quoted);
    writeProgram(installed);
    const QString searchPath
        = dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + qEnvironmentVariable("PATH");

    struct Case {
        QString command, started;
    } cases[] = { { quoted, quoted }, { QStringLiteral("kelvo"), installed } };
    for (const Case &c : cases) {
        QFile::remove(marker);
        QTemporaryDir config;
        AutostartEntry entry(c.command, config.path());
        ASSERT_TRUE(entry.setEnabled(true).ok());

        QProcess check;
        check.start(validate, { entry.path() });
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
        EXPECT_EQ(check.readAllStandardOutput(), QByteArray());

        QProcess launch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("PATH"), searchPath);
        launch.setProcessEnvironment(environment);
        launch.start(gio, { QStringLiteral("launch"), entry.path() });
        ASSERT_TRUE(launch.waitForFinished(30000));
        ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
        QElapsedTimer waited;
        waited.start();
        while (!readText(marker).endsWith('\n') && waited.elapsed() < 10000)
            QThread::msleep(20);
        EXPECT_EQ(readText(marker), (c.started + QStringLiteral(" 1 --background\n")).toUtf8())
            << c.command.toStdString();
    }
}
