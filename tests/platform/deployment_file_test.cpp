// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "platform/deployment_file.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Two data folders, the user's in front of the system's, each maybe holding a copy.
class DeploymentFolders : public testing::Test
{
protected:
    // Saves the XDG data variables, then points them at two fresh folders so lookups see only the
    // test's files.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_system.isValid());
        m_previousHome = qgetenv("XDG_DATA_HOME");
        m_previousDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_DIRS", m_system.path().toUtf8());
    }
    void TearDown() override
    {
        // Restores the saved values. A variable that was unset before comes back set to an empty
        // value.
        qputenv("XDG_DATA_HOME", m_previousHome);
        qputenv("XDG_DATA_DIRS", m_previousDirs);
    }

    // Creates the kelvo subfolder and returns the path for Test.json inside it, without creating
    // the file.
    static QString place(const QTemporaryDir &folder)
    {
        QDir(folder.path()).mkpath(u"kelvo"_s);
        return folder.filePath(u"kelvo/Test.json"_s);
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // ASSERT in a void helper returns only from the helper, so the calling test goes on after
        // a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_system;
    QByteArray m_previousHome;
    QByteArray m_previousDirs;
};

} // namespace

TEST_F(DeploymentFolders, NoFileAnywhereIsNoneNotAFailure)
{
    // With no copy in either folder, the result is a successful empty optional.
    EXPECT_EQ(DeploymentFile::read(u"Test"_s), Result<std::optional<QByteArray>>(std::nullopt));
}

TEST_F(DeploymentFolders, TheFirstFileFoundDecidesEvenWhenItCannotBeRead)
{
    // At first only the system copy exists, so it is the one read.
    write(place(m_system), R"({"from": "system"})");
    EXPECT_EQ(DeploymentFile::read(u"Test"_s),
        (Result<std::optional<QByteArray>>(QByteArray(R"({"from": "system"})"))));

    const struct {
        const char *name;
        std::function<void(const QString &)> spoil;
    } cases[] = {
        { "readable", [](const QString &path) { write(path, R"({"from": "home"})"); } },
        { "too large",
            [](const QString &path) {
                // One byte over the limit.
                write(path, QByteArray(DeploymentFile::kMaximumSize + 1, ' '));
            } },
        { "not a file", [](const QString &path) { QDir().mkpath(path); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString front = place(m_home);
        // Removes whatever the previous case left at the front path, whether a file or a folder,
        // so each case starts with nothing there.
        QFile::remove(front);
        QDir(front).removeRecursively();
        c.spoil(front);
        const Result<std::optional<QByteArray>> read = DeploymentFile::read(u"Test"_s);
        // Only the readable case expects success. The other two must fail even though the system
        // copy behind them is still readable.
        if (std::string_view(c.name) == "readable") {
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.value(), QByteArray(R"({"from": "home"})"));
        } else {
            // The system's copy must not stand in for it; the failure names the file.
            ASSERT_FALSE(read.ok());
            // The reason must begin with the home copy's path, so the failure points at the file
            // that was found first.
            EXPECT_TRUE(read.failure().reason.startsWith(
                QStringLiteral("The deployment file “%1”").arg(front)))
                << read.failure().reason.toStdString();
        }
    }
}
