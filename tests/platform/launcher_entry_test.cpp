#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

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

TEST(LauncherEntry, RegisteringWritesTheEntryAndTheIconItNames)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());

    ASSERT_TRUE(LauncherEntry::registerApplication(QStringLiteral("/opt/kelvo/kelvo")).ok());
    QFile entry(data.filePath(QStringLiteral("applications/io.github.quorvel.Kelvo.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nIcon=io.github.quorvel.Kelvo\n"));
    const QImage icon(
        data.filePath(QStringLiteral("icons/hicolor/512x512/apps/io.github.quorvel.Kelvo.png")));
    EXPECT_EQ(icon.size(), QSize(512, 512));
    // A second registration finds both unchanged.
    EXPECT_TRUE(LauncherEntry::registerApplication(QStringLiteral("/opt/kelvo/kelvo")).ok());

    qputenv("XDG_DATA_HOME", saved);
}

namespace
{

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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

} // namespace

// A run from a build folder registers under the app id and retires the entry an earlier
// version wrote under the old name; an installed run withdraws what build folders
// registered, so the installed menu entry is the one the desktop shows. Entries the
// user wrote by hand are never touched.
TEST(LauncherEntry, RegisteringAndWithdrawingTouchOnlyKelvosOwnEntries)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString own
        = data.filePath(QStringLiteral("applications/io.github.quorvel.Kelvo.desktop"));
    const QString legacy = data.filePath(QStringLiteral("applications/kelvo.desktop"));
    const QString icon
        = data.filePath(QStringLiteral("icons/hicolor/512x512/apps/io.github.quorvel.Kelvo.png"));

    ASSERT_TRUE(writeFile(legacy, kLegacyEntry));
    ASSERT_TRUE(
        LauncherEntry::registerApplication(QStringLiteral("/home/me/kelvo/build/src/kelvo")).ok());
    EXPECT_FALSE(QFile::exists(legacy));
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(icon));

    LauncherEntry::withdrawRegistration();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(icon));

    // The user's own entries under either name stay, whatever they start.
    const QByteArray users
        = "[Desktop Entry]\nType=Application\nName=Kelvo (mine)\nExec=kelvo -x\n";
    const QByteArray edited = QByteArray(kLegacyEntry).replace("Name=Kelvo", "Name=Kelvo Dev");
    ASSERT_TRUE(writeFile(own, users));
    ASSERT_TRUE(writeFile(legacy, edited));
    LauncherEntry::withdrawRegistration();
    for (const auto &[path, text] : { std::pair { own, users }, std::pair { legacy, edited } }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), text);
    }

    qputenv("XDG_DATA_HOME", saved);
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
