// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/installation.h"

namespace
{

// An installed tree ("usr/bin", "usr/libexec/kelvo", "usr/share/applications"), a build
// folder ("build/src") and another "kelvo" elsewhere on the search path.
class InstallationTest : public ::testing::Test
{
protected:
    // Each test gets a fresh tree in its own temporary folder: five executable scripts and one
    // desktop entry that is not executable.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char *program : { "usr/bin/kelvo", "usr/libexec/kelvo/kelvo-shortcuts",
                 "build/src/kelvo", "build/src/kelvo-shortcuts", "other/kelvo" })
            touch(path(program), true);
        touch(path("usr/share/applications/io.github.quorvel.Kelvo.desktop"), false);
    }

    // Returns the absolute path of a file under the temporary root.
    QString path(const char *relative) const
    {
        return m_root.filePath(QString::fromUtf8(relative));
    }

    // Creates the parent folders, writes a one-line shell script, and marks it executable for its
    // owner when asked. A failed assertion here returns only from touch, not from SetUp.
    static void touch(const QString &file, bool executable)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (executable) {
            ASSERT_TRUE(f.setPermissions(f.permissions() | QFile::ExeOwner));
        }
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(InstallationTest, AnInstalledProgramFindsItsPartsUnderItsPrefixABuildOneBesideIt)
{
    // SetUp creates nothing under usr/lib, yet the installed case still expects
    // usr/lib/kelvo/modules. The module path is derived from the prefix, not found on disk.
    EXPECT_EQ(Installation::module(path("usr/bin/kelvo"), "kelvo-desktop-services.so"),
        path("usr/lib/kelvo/modules/kelvo-desktop-services.so"));
    EXPECT_EQ(Installation::module(path("build/src/kelvo"), "kelvo-desktop-services.so"),
        path("build/src/kelvo-desktop-services.so"));
    EXPECT_TRUE(Installation::isInstalled(path("usr/bin/kelvo")));
    EXPECT_FALSE(Installation::isInstalled(path("build/src/kelvo")));
    EXPECT_EQ(Installation::helperProgram(path("usr/bin/kelvo"), "kelvo-shortcuts"),
        path("usr/libexec/kelvo/kelvo-shortcuts"));
    EXPECT_EQ(Installation::helperProgram(path("build/src/kelvo"), "kelvo-shortcuts"),
        path("build/src/kelvo-shortcuts"));
    // Without its menu entry beside it, a tree is not an installed Kelvo.
    ASSERT_TRUE(QFile::remove(path("usr/share/applications/io.github.quorvel.Kelvo.desktop")));
    EXPECT_FALSE(Installation::isInstalled(path("usr/bin/kelvo")));
}

TEST_F(InstallationTest, TheLaunchCommandIsTheBareNameOnlyWhenItFindsThisVeryProgram)
{
    const QString installed = path("usr/bin/kelvo");
    const QString build = path("build/src/kelvo");
    // Each case gives the program's absolute path, a colon-separated search path, and the launch
    // command expected for them.
    struct Case {
        QString program, searchPath, command;
    } cases[] = {
        { installed, path("usr/bin") + ":/nowhere", QStringLiteral("kelvo") },
        { installed, "/nowhere:" + path("usr/bin"), QStringLiteral("kelvo") },
        // Another "kelvo" comes first: the name would start that one.
        { installed, path("other") + ':' + path("usr/bin"), installed },
        { installed, QStringLiteral("/nowhere"), installed },
        { installed, QString(), installed },
        // A build folder keeps its absolute path, on the search path or not.
        { build, path("build/src"), build },
    };
    // On failure the search path is printed, which names the case that broke.
    for (const Case &c : cases)
        EXPECT_EQ(Installation::launchCommand(c.program, c.searchPath), c.command)
            << c.searchPath.toStdString();
}
