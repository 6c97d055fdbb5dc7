#include "platform/launcher_entry.h"

#include <QStringList>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

TEST(LauncherEntry, TheExecLineQuotesWhatTheLauncherWouldExpand)
{
    struct Case {
        const char *executable, *exec;
    } cases[] = {
        { "/opt/kelvo/kelvo", "Exec=\"/opt/kelvo/kelvo\"" },
        { "/home/a b/kelvo", "Exec=\"/home/a b/kelvo\"" },
        { "/x/$HOME/`id`/\"q\"/100%/k",
            "Exec=\"/x/\\\\$HOME/\\\\`id\\\\`/\\\\\"q\\\\\"/100%%/k\"" },
        { "/x\\y", "Exec=\"/x\\\\\\\\y\"" },
        { "/x\nName=Other", "Exec=\"/xName=Other\"" },
    };
    for (const Case &c : cases) {
        const QStringList lines = LauncherEntry::text(QString::fromUtf8(c.executable)).split('\n');
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.exec))) << c.executable;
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

    ASSERT_TRUE(LauncherEntry::registerApplication(QStringLiteral("/opt/kelvo/kelvo")));
    QFile entry(data.filePath(QStringLiteral("applications/kelvo.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Icon=kelvo\n"));
    const QImage icon(data.filePath(QStringLiteral("icons/hicolor/512x512/apps/kelvo.png")));
    EXPECT_EQ(icon.size(), QSize(512, 512));
    // A second registration finds both unchanged.
    EXPECT_TRUE(LauncherEntry::registerApplication(QStringLiteral("/opt/kelvo/kelvo")));

    qputenv("XDG_DATA_HOME", saved);
}
