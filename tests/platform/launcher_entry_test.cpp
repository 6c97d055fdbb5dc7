#include "platform/launcher_entry.h"

#include <QStringList>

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
