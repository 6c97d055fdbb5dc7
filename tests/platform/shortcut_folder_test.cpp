#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/shortcut_folder.h"

namespace
{

class Folder
{
public:
    Folder()
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir().mkpath(path());
        ::chmod(path().toUtf8().constData(), 0700);
    }
    QString path() const { return QDir(m_dir.path()).filePath("shortcuts"); }
    std::string folder() const { return path().toStdString(); }
    QString file(const QString &name) const { return QDir(path()).filePath(name); }
    void add(const QString &name, mode_t mode, const QByteArray &body = "#!/bin/sh\nexit 0\n")
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        ::chmod(file(name).toUtf8().constData(), mode);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(ShortcutFolder, ServesOnlyExecutableRegularFilesThatOnlyTheUserCanChange)
{
    Folder folder;
    folder.add("Kelvo Focus On", 0700);
    folder.add("Kelvo Focus Off", 0755);
    folder.add("group writable", 0770);
    folder.add("world writable", 0707);
    folder.add("not executable", 0600);
    folder.add(".hidden", 0700);
    QFile::link(folder.file("Kelvo Focus On"), folder.file("link"));
    QDir().mkpath(folder.file("samples"));
    const std::vector<std::string> expected { "Kelvo Focus Off", "Kelvo Focus On" };
    EXPECT_EQ(ShortcutFolder::list(folder.folder(), ::getuid()), expected);
    // Another user owns none of them.
    EXPECT_TRUE(ShortcutFolder::list(folder.folder(), ::getuid() + 1).empty());
}

TEST(ShortcutFolder, AFolderOthersCanWriteToServesNothing)
{
    Folder folder;
    folder.add("Kelvo Focus On", 0700);
    ::chmod(folder.path().toUtf8().constData(), 0777);
    EXPECT_TRUE(ShortcutFolder::list(folder.folder(), ::getuid()).empty());
    EXPECT_EQ(
        ShortcutFolder::runnerMain({ "run", "Kelvo Focus On" }, folder.folder(), ::getuid()), 1);
    EXPECT_EQ(ShortcutFolder::runnerMain({ "list" }, folder.folder(), ::getuid()), 1);
}

TEST(ShortcutFolder, NamesThatCouldLeaveTheFolderAreRefused)
{
    for (const char *name : { "", "../x", "a/b", ".", "..", ".x", "a\nb", "a\rb" })
        EXPECT_FALSE(ShortcutFolder::isSafeName(name)) << name;
    EXPECT_TRUE(ShortcutFolder::isSafeName("Kelvo Focus On"));
    Folder folder;
    EXPECT_EQ(
        ShortcutFolder::runnerMain({ "run", "../shortcuts/x" }, folder.folder(), ::getuid()), 1);
    EXPECT_EQ(ShortcutFolder::runnerMain({ "run" }, folder.folder(), ::getuid()), 2);
    EXPECT_EQ(
        ShortcutFolder::runnerMain({ "run", "x", "--other", "y" }, folder.folder(), ::getuid()), 2);
}

TEST(ShortcutFolder, TheRunnerPassesTheInputFileAndTheShortcutsExitStatus)
{
    const QString runner
        = QDir(QCoreApplication::applicationDirPath()).filePath("../src/kelvo-shortcuts");
    ASSERT_TRUE(QFile::exists(runner));
    QTemporaryDir config;
    QDir().mkpath(config.filePath("Quorvel/shortcuts"));
    const QString shortcuts = config.filePath("Quorvel/shortcuts");
    QFile script(QDir(shortcuts).filePath("Kelvo Focus On"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ncat \"$1\"\nexit 7\n");
    script.close();
    ::chmod(script.fileName().toUtf8().constData(), 0700);
    ::chmod(shortcuts.toUtf8().constData(), 0700);
    QFile input(config.filePath("input.txt"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("2026-12-14T18:00:00Z");
    input.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    process.start(runner, { "list" });
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), "Kelvo Focus On\n");

    process.start(runner, { "run", "Kelvo Focus On", "--input-path", input.fileName() });
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 7);
    EXPECT_EQ(process.readAllStandardOutput(), "2026-12-14T18:00:00Z");
}
