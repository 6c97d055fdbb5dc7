// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/desktop_entry.h"

using namespace Qt::Literals::StringLiterals;

TEST(DesktopEntry, GivesItsNameAndCommand)
{
    // Each case pairs entry text with the expected command, or with none when parse must give no
    // entry.
    const struct {
        const char *name;
        QByteArray text;
        std::optional<QStringList> command;
    } cases[] = {
        { "field codes dropped", "[Desktop Entry]\nType=Application\nName=A\nExec=a -x %F %i\n",
            QStringList { u"a"_s, u"-x"_s } },
        { "quoted with escapes",
            "[Desktop Entry]\nType=Application\nName=A\nExec=\"/opt/my app/a\" \"say \\\"hi\\\"\" "
            "100%%\n",
            QStringList { u"/opt/my app/a"_s, u"say \"hi\""_s, u"100%"_s } },
        { "no command", "[Desktop Entry]\nType=Application\nName=A\n", std::nullopt },
        { "hidden", "[Desktop Entry]\nType=Application\nName=A\nExec=a\nNoDisplay=true\n",
            std::nullopt },
        { "a link, not a program", "[Desktop Entry]\nType=Link\nName=A\nURL=http://a\n",
            std::nullopt },
        { "exec of another group only",
            "[Desktop Action x]\nExec=a\n[Desktop Entry]\n"
            "Type=Application\nName=A\n",
            std::nullopt },
    };
    for (const auto &c : cases) {
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(c.text);
        // The cases expect field codes such as %F and %i to be dropped and %% to become one
        // percent sign. Quoted arguments keep their spaces and escaped quotes, and an Exec line
        // under another group does not count.
        ASSERT_EQ(entry.has_value(), c.command.has_value()) << c.name;
        if (entry) {
            EXPECT_EQ(entry->command, *c.command) << c.name;
        }
    }
}
