// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/bundle.h"

TEST(Bundle, RefusesNamesThatCouldLeaveTheResourceFolder)
{
    // Covers a parent step, both slash kinds, an empty name, a hidden name, doubled dots and a
    // control character. Each must be refused.
    for (const char *name : { "../state", "a/b", "", ".hidden", "x..y", "a\\b", "name\n" })
        EXPECT_FALSE(Bundle::isSafeName(QString::fromUtf8(name))) << name;
    // Letters, digits, underscores, hyphens, a single inner dot and spaces are all accepted.
    for (const char *name : { "KelvoUnified-water", "Glass", "kelvo_voice.01", "Kelvo Focus On" })
        EXPECT_TRUE(Bundle::isSafeName(QString::fromUtf8(name))) << name;
}

TEST(Bundle, OverrideFolderComesFirstAndMissingFilesAreEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("Ping.aiff")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Points Bundle::path at the temporary folder through its override variable. The variable is
    // unset again at the end of the test.
    qputenv(Bundle::kOverrideVariable, dir.path().toUtf8());
    EXPECT_EQ(Bundle::path(QStringLiteral("Ping"), QStringLiteral("aiff")), file.fileName());
    EXPECT_TRUE(Bundle::path(QStringLiteral("Nothing"), QStringLiteral("png")).isEmpty());
    // An unsafe name gives an empty path, just as a missing file does.
    EXPECT_TRUE(Bundle::path(QStringLiteral("../Ping"), QStringLiteral("aiff")).isEmpty());
    qunsetenv(Bundle::kOverrideVariable);
}
