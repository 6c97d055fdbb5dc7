// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/shortcut_folder.h"

namespace
{

// A temporary folder stands in for the home folder, with a "shortcuts" folder inside it set to
// 0700, so the folder check passes until a test loosens a mode. Each file added is written first
// and then given its exact mode, so the umask never decides which bits it ends up with.
class Folder
{
public:
    Folder()
    {
        EXPECT_TRUE(m_dir.isValid());
        // mkpath makes the folder with umask-dependent bits; the chmod that follows pins it to
        // owner-only, so the results never depend on the umask the tests run under.
        QDir().mkpath(path());
        ::chmod(path().toUtf8().constData(), 0700);
    }
    // The shortcuts folder sits one level below the temporary folder, so home() is its parent and
    // the check has exactly one folder between them.
    QString path() const { return QDir(m_dir.path()).filePath("shortcuts"); }
    std::string folder() const { return path().toStdString(); }
    // The temporary folder stands for the home folder, where the check above stops.
    std::string home() const { return m_dir.path().toStdString(); }
    // The name is joined as given, so "samples" or a name with a slash reaches below the shortcuts
    // folder.
    QString file(const QString &name) const { return QDir(path()).filePath(name); }
    // The default body is a shell script that exits 0. An ASSERT failing here returns only from
    // add, not from the calling test.
    void add(const QString &name, mode_t mode, const QByteArray &body = "#!/bin/sh\nexit 0\n")
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        ::chmod(file(name).toUtf8().constData(), mode);
    }

private:
    // Removed with everything in it when the Folder goes out of scope.
    QTemporaryDir m_dir;
};

} // namespace

TEST(ShortcutFolder, ServesOnlyExecutableRegularFilesThatOnlyTheUserCanChange)
{
    Folder folder;
    // 0700 and 0755 give write access to the owner alone, so both are served. 0770 (group write),
    // 0707 (others write), 0600 (no execute bit) and the leading-dot name are not.
    folder.add("Kelvo Focus On", 0700);
    folder.add("Kelvo Focus Off", 0755);
    folder.add("group writable", 0770);
    folder.add("world writable", 0707);
    folder.add("not executable", 0600);
    folder.add(".hidden", 0700);
    // A symbolic link to a served file is not itself a regular file, so it is left out even though
    // its target is listed.
    QFile::link(folder.file("Kelvo Focus On"), folder.file("link"));
    QDir().mkpath(folder.file("samples"));
    // Names come back sorted: "…Off" precedes "…On" because 'f' sorts before 'n'.
    const std::vector<std::string> expected { "Kelvo Focus Off", "Kelvo Focus On" };
    EXPECT_EQ(ShortcutFolder::list(folder.folder(), folder.home(), ::getuid()), expected);
    // Another user owns none of them.
    EXPECT_TRUE(ShortcutFolder::list(folder.folder(), folder.home(), ::getuid() + 1).empty());
}

TEST(ShortcutFolder, AFolderOthersCanWriteToServesNothing)
{
    Folder folder;
    folder.add("Kelvo Focus On", 0700);
    ::chmod(folder.path().toUtf8().constData(), 0777);
    // Only the folder's own mode changed, from 0700 to 0777; the file inside still passes its own
    // checks.
    EXPECT_TRUE(ShortcutFolder::list(folder.folder(), folder.home(), ::getuid()).empty());
    EXPECT_EQ(ShortcutFolder::runnerMain(
                  { "run", "Kelvo Focus On" }, folder.folder(), folder.home(), ::getuid()),
        1);
    EXPECT_EQ(
        ShortcutFolder::runnerMain({ "list" }, folder.folder(), folder.home(), ::getuid()), 1);
}

TEST(ShortcutFolder, NamesThatCouldLeaveTheFolderAreRefused)
{
    // The empty name, the dot names and any slash could reach outside the folder or back up out of
    // it. A leading dot matches the hidden files list() skips. A line feed or carriage return
    // would split the one-name-per-line output of "list".
    for (const char *name : { "", "../x", "a/b", ".", "..", ".x", "a\nb", "a\rb" })
        EXPECT_FALSE(ShortcutFolder::isSafeName(name)) << name;
    EXPECT_TRUE(ShortcutFolder::isSafeName("Kelvo Focus On"));
    Folder folder;
    // "../shortcuts/x" would resolve back into the same folder, yet it is refused, because the
    // name itself is checked, not where it leads.
    EXPECT_EQ(ShortcutFolder::runnerMain(
                  { "run", "../shortcuts/x" }, folder.folder(), folder.home(), ::getuid()),
        1);
    // A missing name and an unknown option are both usage errors (2), kept apart from a refusal
    // (1).
    EXPECT_EQ(ShortcutFolder::runnerMain({ "run" }, folder.folder(), folder.home(), ::getuid()), 2);
    EXPECT_EQ(ShortcutFolder::runnerMain(
                  { "run", "x", "--other", "y" }, folder.folder(), folder.home(), ::getuid()),
        2);
}

TEST(ShortcutFolder, TheRunnerPassesTheInputFileAndTheShortcutsExitStatus)
{
    // The built runner is found relative to the test binary's own folder.
    const QString runner
        = QDir(QCoreApplication::applicationDirPath()).filePath("../src/kelvo-shortcuts");
    ASSERT_TRUE(QFile::exists(runner));
    QTemporaryDir config;
    QDir().mkpath(config.filePath("Quorvel/shortcuts"));
    const QString shortcuts = config.filePath("Quorvel/shortcuts");
    QFile script(QDir(shortcuts).filePath("Kelvo Focus On"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script prints the file named by its first argument and exits 7, so one run shows both
    // that --input-path reaches it as $1 and that its status passes through.
    script.write("#!/bin/sh\ncat \"$1\"\nexit 7\n");
    script.close();
    ::chmod(script.fileName().toUtf8().constData(), 0700);
    ::chmod(shortcuts.toUtf8().constData(), 0700);
    QFile input(config.filePath("input.txt"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("2026-12-14T18:00:00Z");
    input.close();

    // One QProcess is started twice; each start follows a finished run.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_CONFIG_HOME points the runner at the temporary folder, where it looks for its shortcuts
    // folder.
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    process.start(runner, { "list" });
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    // "list" prints each served name followed by a line feed.
    EXPECT_EQ(process.readAllStandardOutput(), "Kelvo Focus On\n");

    process.start(runner, { "run", "Kelvo Focus On", "--input-path", input.fileName() });
    ASSERT_TRUE(process.waitForFinished(5000));
    // The runner exits with the shortcut's own status, here 7.
    EXPECT_EQ(process.exitCode(), 7);
    EXPECT_EQ(process.readAllStandardOutput(), "2026-12-14T18:00:00Z");
}

namespace
{

// The runner's "list" on `folder`, with `home` as the home folder: its exit status and
// what it said.
struct Listing {
    int status;
    std::string said;
};

// Captures stderr around one "list" call under the real user id, so a test can search the refusal
// message for the folder it names.
Listing listing(const std::string &folder, const std::string &home)
{
    ::testing::internal::CaptureStderr();
    const int status = ShortcutFolder::runnerMain({ "list" }, folder, home, ::getuid());
    return { status, ::testing::internal::GetCapturedStderr() };
}

} // namespace

// Every folder from the shortcuts folder up to the home folder decides what runs: one
// that others can write to lets them swap the folders below it between any check and
// the run, so nothing is served and the message names that folder.
TEST(ShortcutFolder, AFolderAboveThatOthersCanWriteToServesNothing)
{
    QTemporaryDir home;
    const QString config = home.filePath(".config");
    const QString shortcuts = home.filePath(".config/Quorvel/shortcuts");
    ASSERT_TRUE(QDir().mkpath(shortcuts));
    ::chmod(home.path().toUtf8().constData(), 0700);
    // Each folder from .config down to the shortcuts folder is made owner-only, so the baseline
    // below passes.
    for (const QString &folder : { config, home.filePath(".config/Quorvel"), shortcuts })
        ::chmod(folder.toUtf8().constData(), 0700);
    QFile script(QDir(shortcuts).filePath("Kelvo Focus On"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    ::chmod(script.fileName().toUtf8().constData(), 0700);
    const std::string folder = shortcuts.toStdString();
    // Every case below must fail only because of the one mode it changes; this asserts that the
    // unchanged tree is accepted.
    ASSERT_EQ(listing(folder, home.path().toStdString()).status, 0);

    // Each case loosens one folder and restores it to 0700 at the end of the loop, so every case
    // starts from the accepted baseline.
    const struct {
        QString changed;
        mode_t mode;
    } cases[] = {
        { config, 0777 },
        { config, 0770 },
        { config, 01777 }, // inside the home folder even the sticky bit is not enough
        { home.path(), 0757 },
    };
    for (const auto &c : cases) {
        // std::to_string prints the mode in decimal, so 0777 shows as 511 and 01777 as 1023.
        SCOPED_TRACE(c.changed.toStdString() + " " + std::to_string(c.mode));
        ::chmod(c.changed.toUtf8().constData(), c.mode);
        const Listing refused = listing(folder, home.path().toStdString());
        EXPECT_EQ(refused.status, 1);
        // The refused folder's path appears between the curly quotes U+201C and U+201D.
        EXPECT_NE(
            refused.said.find("\u201c" + c.changed.toStdString() + "\u201d"), std::string::npos)
            << refused.said;
        EXPECT_NE(refused.said.find("other users can write"), std::string::npos) << refused.said;
        EXPECT_EQ(ShortcutFolder::runnerMain(
                      { "run", "Kelvo Focus On" }, folder, home.path().toStdString(), ::getuid()),
            1);
        ::chmod(c.changed.toUtf8().constData(), 0700);
    }
    // Above the home folder nothing is asked of the folders.
    QTemporaryDir outer;
    ::chmod(outer.path().toUtf8().constData(), 0777);
    // The outer folder is writable by everyone, but it lies above the home folder passed in, so it
    // is never checked.
    const QString nestedHome = outer.filePath("home");
    ASSERT_TRUE(QDir().mkpath(nestedHome + "/Quorvel/shortcuts"));
    ::chmod(nestedHome.toUtf8().constData(), 0700);
    ::chmod((nestedHome + "/Quorvel").toUtf8().constData(), 0700);
    ::chmod((nestedHome + "/Quorvel/shortcuts").toUtf8().constData(), 0700);
    EXPECT_EQ(
        listing((nestedHome + "/Quorvel/shortcuts").toStdString(), nestedHome.toStdString()).status,
        0);
    // Outside the home folder every folder up to "/" counts; a shared folder with the
    // sticky bit (as /tmp) keeps others from renaming what is the user's, one without
    // it does not.
    const std::string elsewhere = home.filePath("elsewhere").toStdString();
    // This home is not an ancestor of the shortcuts folder, so the check runs all the way to "/"
    // and meets the 0777 outer folder.
    EXPECT_EQ(listing((nestedHome + "/Quorvel/shortcuts").toStdString(), elsewhere).status, 1);
    ::chmod(outer.path().toUtf8().constData(), 01777);
    EXPECT_EQ(listing((nestedHome + "/Quorvel/shortcuts").toStdString(), elsewhere).status, 0);
}

// Folders above that belong to someone other than the user or root, and a link in the
// shortcuts folder's place, are refused; a link above it is followed to the real folders,
// which are then checked.
TEST(ShortcutFolder, FoldersOfAnotherUserAndLinksAreRefused)
{
    QTemporaryDir home;
    ::chmod(home.path().toUtf8().constData(), 0700);
    // The real folders live under dotfiles/config; .config is made a link to them below.
    const QString real = home.filePath("dotfiles/config");
    ASSERT_TRUE(QDir().mkpath(real + "/Quorvel/shortcuts"));
    for (const QString &folder :
        { home.filePath("dotfiles"), real, real + "/Quorvel", real + "/Quorvel/shortcuts" })
        ::chmod(folder.toUtf8().constData(), 0700);
    ASSERT_TRUE(QFile::link(real, home.filePath(".config")));
    const std::string through = home.filePath(".config/Quorvel/shortcuts").toStdString();
    // The link at .config sits above the shortcuts folder, so it is followed and the real folders
    // it leads to pass.
    EXPECT_EQ(listing(through, home.path().toStdString()).status, 0);

    // This link replaces the shortcuts folder itself and is refused, though it points at the very
    // folder accepted above.
    ASSERT_TRUE(QFile::link(real + "/Quorvel/shortcuts", home.filePath("linked")));
    const Listing link = listing(home.filePath("linked").toStdString(), home.path().toStdString());
    EXPECT_EQ(link.status, 1);
    EXPECT_NE(link.said.find("is a link"), std::string::npos) << link.said;

    const passwd *nobody = ::getpwnam("nobody");
    // chown to another user needs root; the expectations above still count when the rest is
    // skipped.
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "Giving a folder to another user needs root and a \"nobody\" user.";
    // Only the owner of the real folder changes; its mode stays 0700, so ownership alone causes
    // the refusal.
    ASSERT_EQ(::chown(real.toUtf8().constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const Listing owned = listing(through, home.path().toStdString());
    EXPECT_EQ(owned.status, 1);
    // The message names the real folder reached through the link, not the .config link.
    EXPECT_NE(owned.said.find("\u201c" + real.toStdString() + "\u201d"), std::string::npos)
        << owned.said;
    EXPECT_NE(owned.said.find("belongs to another user"), std::string::npos) << owned.said;
}

// What runs is the file checked, through its descriptor: a script (whose interpreter
// reads it again through that descriptor) and a program alike.
TEST(ShortcutFolder, TheRunnerRunsScriptsAndProgramsFromTheCheckedFile)
{
    const QString runner
        = QDir(QCoreApplication::applicationDirPath()).filePath("../src/kelvo-shortcuts");
    QTemporaryDir config;
    const QString shortcuts = config.filePath("Quorvel/shortcuts");
    ASSERT_TRUE(QDir().mkpath(shortcuts));
    ::chmod(config.filePath("Quorvel").toUtf8().constData(), 0700);
    ::chmod(shortcuts.toUtf8().constData(), 0700);
    // The system's "false" program is copied in as a compiled shortcut that exits 1. If it isn't
    // found, the copy fails and the ASSERT stops the test.
    const QString program = QDir(shortcuts).filePath("Kelvo Focus Off");
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("false"), program));
    ::chmod(program.toUtf8().constData(), 0700);
    QFile script(QDir(shortcuts).filePath("Kelvo Focus On"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 5\n");
    script.close();
    ::chmod(script.fileName().toUtf8().constData(), 0700);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    // Each shortcut is paired with the status it must pass through: 5 from the script, 1 from
    // "false".
    for (const auto &[name, status] :
        { std::pair { "Kelvo Focus On", 5 }, std::pair { "Kelvo Focus Off", 1 } }) {
        process.start(runner, { "run", name });
        ASSERT_TRUE(process.waitForFinished(5000));
        // stderr is attached so a failing run shows what the runner said.
        EXPECT_EQ(process.exitCode(), status) << name << process.readAllStandardError().data();
    }
}
