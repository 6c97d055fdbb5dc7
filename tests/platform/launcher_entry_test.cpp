// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/launcher_entry.h"

TEST(LauncherEntry, TheExecLineQuotesWhatTheLauncherWouldExpand)
{
    // TryExec is a plain string value: only its backslashes are escaped.
    struct Case {
        const char *executable, *exec, *tryExec;
    } cases[] = {
        { "/opt/kelvo/kelvo", "Exec=\"/opt/kelvo/kelvo\"", "TryExec=/opt/kelvo/kelvo" },
        { "/home/a b/kelvo", "Exec=\"/home/a b/kelvo\"", "TryExec=/home/a b/kelvo" },
        { "/x/$HOME/`id`/\"q\"/100%/k", "Exec=\"/x/\\\\$HOME/\\\\`id\\\\`/\\\\\"q\\\\\"/100%%/k\"",
            "TryExec=/x/$HOME/`id`/\"q\"/100%/k" },
        { "/x\\y", "Exec=\"/x\\\\\\\\y\"", "TryExec=/x\\\\y" },
        { "/x\nName=Other", "Exec=\"/xName=Other\"", "TryExec=/xName=Other" },
        // An installed program found on the search path goes by its bare name.
        { "kelvo", "Exec=kelvo", "TryExec=kelvo" },
        { "kelvo --x", "Exec=\"kelvo --x\"", "TryExec=kelvo --x" },
    };
    for (const Case &c : cases) {
        const QStringList lines = LauncherEntry::text(QString::fromUtf8(c.executable)).split('\n');
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.exec))) << c.executable;
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.tryExec))) << c.executable;
        const auto names = std::count_if(lines.begin(), lines.end(),
            [](const QString &line) { return line.startsWith("Name="); });
        EXPECT_EQ(names, 1) << c.executable;
    }
}

namespace
{

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An entry an earlier version wrote as "kelvo.desktop", for a build folder.
const QByteArray kLegacyEntry = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Kelvo\n"
                                "Comment=Your everyday companion\n"
                                "Exec=\"/home/me/kelvo/build/src/kelvo\"\n"
                                "Icon=kelvo\n"
                                "Terminal=false\n"
                                "Categories=Utility;\n";

// The entry the package installs: Kelvo's text, but not as a build folder's run writes it.
const QByteArray kPackageEntry = "[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=Kelvo\n"
                                 "GenericName=Reminder companion\n"
                                 "Exec=kelvo\n"
                                 "Icon=io.github.quorvel.Kelvo\n"
                                 "Categories=Utility;\n";

constexpr const char *kBuildProgram = "/home/me/kelvo/build/src/kelvo";
constexpr const char *kPackageId = "io.github.quorvel.Kelvo";
constexpr const char *kBuildId = "io.github.quorvel.Kelvo.Devel";

// The user's data folder and one system data folder, both empty, in place of the
// machine's while it lives.
class DataFolders
{
public:
    DataFolders()
        : m_savedHome(qgetenv("XDG_DATA_HOME"))
        , m_savedDirs(qgetenv("XDG_DATA_DIRS"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_system.path()));
    }
    ~DataFolders()
    {
        qputenv("XDG_DATA_HOME", m_savedHome);
        qputenv("XDG_DATA_DIRS", m_savedDirs);
    }
    DataFolders(const DataFolders &) = delete;
    DataFolders &operator=(const DataFolders &) = delete;

    QString entry(const char *id) const
    {
        return m_home.filePath(QStringLiteral("applications/%1.desktop").arg(QLatin1String(id)));
    }
    QString icon(const char *id) const
    {
        return m_home.filePath(
            QStringLiteral("icons/hicolor/512x512/apps/%1.png").arg(QLatin1String(id)));
    }
    bool installPackageEntry() const
    {
        return writeFile(
            m_system.filePath(
                QStringLiteral("applications/%1.desktop").arg(QLatin1String(kPackageId))),
            kPackageEntry);
    }

private:
    QTemporaryDir m_home, m_system;
    QByteArray m_savedHome, m_savedDirs;
};

bool registerBuildRun()
{
    return LauncherEntry::registerApplication(QString::fromLatin1(kBuildProgram)).ok();
}

} // namespace

// A build folder's run registers under an id of its own, never the package's: a user entry
// of the package's id would hide the package's entry once it is installed.
TEST(LauncherEntry, ABuildFolderRegistersUnderAnIdOfItsOwn)
{
    const DataFolders folders;
    ASSERT_TRUE(registerBuildRun());
    const QByteArray entry = readFile(folders.entry(kBuildId));
    EXPECT_TRUE(entry.contains("\nIcon=io.github.quorvel.Kelvo.Devel\n")) << entry.toStdString();
    // Beside the package's "Kelvo" until the package's first start, it says what it is.
    EXPECT_TRUE(entry.contains("\nName=Kelvo (development build)\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/home/me/kelvo/build/src/kelvo\"\n"));
    EXPECT_TRUE(LauncherEntry::writtenByKelvo(entry));
    EXPECT_EQ(QImage(folders.icon(kBuildId)).size(), QSize(512, 512));
    EXPECT_FALSE(QFile::exists(folders.entry(kPackageId)));
    EXPECT_FALSE(QFile::exists(folders.icon(kPackageId)));
    // A second registration finds both unchanged.
    EXPECT_TRUE(registerBuildRun());
}

// What earlier versions registered for a build folder (under the old name, under the
// package's id) goes at the next run of either kind; with the package's entry installed a
// build folder's run registers nothing, and an installed run withdraws what build folders
// registered, so the menu starts the package.
TEST(LauncherEntry, EarlierRegistrationsMakeWayForTheInstalledEntry)
{
    const QByteArray stale = LauncherEntry::text(QString::fromLatin1(kBuildProgram)).toUtf8();
    QByteArray icon;
    {
        const DataFolders folders;
        ASSERT_TRUE(registerBuildRun());
        icon = readFile(folders.icon(kBuildId));
    }
    ASSERT_FALSE(icon.isEmpty());
    struct Case {
        const char *name;
        bool installed, buildRun;
        const char *left; // the one user entry left, if any
    } cases[] = {
        { "a build folder's run, nothing installed", false, true, kBuildId },
        { "a build folder's run, the package installed", true, true, nullptr },
        { "the installed program", true, false, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DataFolders folders;
        ASSERT_TRUE(writeFile(folders.entry("kelvo"), kLegacyEntry));
        ASSERT_TRUE(writeFile(folders.entry(kPackageId), stale));
        ASSERT_TRUE(writeFile(folders.icon(kPackageId), icon));
        ASSERT_TRUE(writeFile(folders.entry(kBuildId),
            QByteArray(stale).replace(
                "Icon=io.github.quorvel.Kelvo\n", "Icon=io.github.quorvel.Kelvo.Devel\n")));
        ASSERT_TRUE(writeFile(folders.icon(kBuildId), icon));
        if (c.installed) {
            ASSERT_TRUE(folders.installPackageEntry());
        }
        if (c.buildRun) {
            ASSERT_TRUE(registerBuildRun());
        } else {
            LauncherEntry::withdrawRegistration();
        }
        for (const char *id : { "kelvo", kPackageId, kBuildId }) {
            const bool kept = c.left && QByteArray(c.left) == id;
            EXPECT_EQ(QFile::exists(folders.entry(id)), kept) << id;
            EXPECT_EQ(QFile::exists(folders.icon(id)), kept) << id;
        }
        // The earlier entry, named as the package's, now says what it is.
        if (c.left) {
            EXPECT_TRUE(
                readFile(folders.entry(c.left)).contains("\nName=Kelvo (development build)\n"));
        }
    }
}

// Entries the user wrote under any of the ids, or that `cmake --install` put in the
// user's folder, are never touched; and one under the package's id keeps a build
// folder's run from adding a second "Kelvo" to the menu.
TEST(LauncherEntry, EntriesKelvoDidNotWriteStay)
{
    const QByteArray users
        = "[Desktop Entry]\nType=Application\nName=Kelvo (mine)\nExec=kelvo -x\n";
    const QByteArray edited = QByteArray(kLegacyEntry).replace("Name=Kelvo", "Name=Kelvo Dev");
    struct Case {
        const char *id;
        QByteArray text;
    } cases[] = {
        { kPackageId, users },
        { kPackageId, kPackageEntry },
        { kBuildId, users },
        { "kelvo", edited },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const DataFolders folders;
        ASSERT_TRUE(writeFile(folders.entry(c.id), c.text));
        ASSERT_TRUE(registerBuildRun());
        LauncherEntry::withdrawRegistration();
        EXPECT_EQ(readFile(folders.entry(c.id)), c.text);
    }
    const DataFolders folders;
    ASSERT_TRUE(writeFile(folders.entry(kPackageId), kPackageEntry));
    ASSERT_TRUE(registerBuildRun());
    EXPECT_FALSE(QFile::exists(folders.entry(kBuildId)));
}

TEST(LauncherEntry, KnowsItsOwnEntriesWhateverTheyStart)
{
    struct Case {
        QByteArray entry;
        bool own;
    } cases[] = {
        { LauncherEntry::text(QStringLiteral("/opt/kelvo/kelvo")).toUtf8(), true },
        { LauncherEntry::text(QStringLiteral("kelvo")).toUtf8(), true },
        { kLegacyEntry, true },
        { LauncherEntry::text(QStringLiteral("kelvo")).toUtf8() + "Hidden=true\n", false },
        { QByteArray(kLegacyEntry).replace("Icon=kelvo", "Icon=other"), false },
        { "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LauncherEntry::writtenByKelvo(c.entry), c.own) << c.entry.toStdString();
}
