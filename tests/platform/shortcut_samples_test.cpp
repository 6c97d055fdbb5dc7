// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/shortcut_folder.h"
#include "platform/shortcut_samples.h"

TEST(ShortcutSamples, PreparesAnOwnerOnlyFolderWhoseSamplesTheRunnerIgnores)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Quorvel/shortcuts");
    // umask(0) would leave new files and folders open to everyone, so owner-only bits must come
    // from prepare itself. The old umask is restored before the first ASSERT, which could
    // otherwise return with the umask still at 0.
    const mode_t umask = ::umask(0);
    const bool prepared = ShortcutSamples::prepare(folder).ok();
    ::umask(umask);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0); // nothing for group or others
    for (const char *sample : { "samples/gnome/Kelvo Focus On", "samples/gnome/Kelvo Focus Off",
             "samples/kde/Kelvo Focus On", "samples/kde/Kelvo Focus Off" }) {
        QFile file(QDir(folder).filePath(sample));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sample;
        EXPECT_TRUE(file.readLine().startsWith("#!/bin/sh")) << sample;
        // Without the owner's execute bit, a sample would not be served even if it sat directly in
        // the shortcuts folder.
        EXPECT_FALSE(file.permissions() & QFile::ExeOwner) << sample;
    }
    // Every folder made on the way is owner-only too, whatever the umask.
    EXPECT_EQ(QFile::permissions(dir.filePath("Quorvel")) & 0x0077, 0);
    const std::string home = dir.path().toStdString();
    EXPECT_EQ(ShortcutFolder::OpenFolder(folder.toStdString(), home, ::getuid()).verdict(),
        ShortcutFolder::Verdict::Ok);
    // The samples lie in subfolders and lack the execute bit, so the prepared folder serves
    // nothing.
    EXPECT_TRUE(ShortcutFolder::list(folder.toStdString(), home, ::getuid()).empty());

    // A sample the user edited stays as it is.
    const QString edited = QDir(folder).filePath("samples/kde/Kelvo Focus Off");
    QFile file(edited);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    // A second prepare on an existing folder rewrites no sample the user changed.
    ASSERT_TRUE(ShortcutSamples::prepare(folder).ok());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
}
