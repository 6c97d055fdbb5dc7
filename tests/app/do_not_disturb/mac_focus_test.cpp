// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/do_not_disturb/mac_focus.h"
#include "platform/platform_texts.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

namespace
{

// A stand-in shortcuts tool: logs each call as one line, prints what "list" prints and
// exits with the status stored for the shortcut being run.
class FakeTool
{
public:
    // Starts with both shortcut names listed and every call exiting 0; the script reads its list,
    // statuses and hang flag from files in the temporary folder at each call, so setList,
    // setRunStatus and hang can change its behaviour after it is written.
    FakeTool()
    {
        EXPECT_TRUE(m_dir.isValid());
        setList("Kelvo Focus On\nKelvo Focus Off\n", 0);
        setRunStatus("on", 0);
        setRunStatus("off", 0);
        // Any call other than "list" or one whose second argument is the On name is logged as
        // "off". For On, the fourth argument is logged together with that file's contents, so the
        // log shows what MacFocus wrote into its input file.
        const QString script
            = QStringLiteral("#!/bin/sh\n"
                             "d='%1'\n"
                             "if [ \"$1\" = list ]; then echo list >> \"$d/log\"; cat \"$d/list\"; "
                             "exit $(cat \"$d/list-status\"); fi\n"
                             "if [ \"$2\" = 'Kelvo Focus On' ]; then\n"
                             "  echo \"on $4 $(cat \"$4\")\" >> \"$d/log\"; [ -f \"$d/hang\" ] && "
                             "exec sleep 30; exit $(cat \"$d/on-status\"); fi\n"
                             "echo off >> \"$d/log\"; exit $(cat \"$d/off-status\")\n")
                  .arg(m_dir.path());
        write("tool", script.toUtf8());
        // Owner-only read, write and execute, so the config can run the script directly as the
        // tool.
        QFile::setPermissions(path("tool"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void setList(const QByteArray &text, int status)
    {
        write("list", text);
        write("list-status", QByteArray::number(status));
    }
    void setRunStatus(const QString &which, int status)
    {
        write(which + "-status", QByteArray::number(status));
    }
    // An empty "hang" file makes On replace itself with a 30-second sleep, longer than a short
    // time limit.
    void hang() { write("hang", ""); }
    // One entry per call, in call order; before any call the log file does not exist, and this
    // reads as an empty list.
    QStringList log() const
    {
        QFile file(path("log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The clock always returns `now`, so every end time is judged against that fixed value. The
    // tmp folder is created here because start writes its input file there.
    MacFocus::Config config(double now = 1000.0, int limitMs = 30000) const
    {
        QDir().mkpath(path("tmp"));
        return { path("tool"), path("tmp"), limitMs, [now] { return now; } };
    }
    UserDefaults &defaults() { return *m_defaults; }

private:
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is built after m_dir and the path it is given already points
    // into the temporary folder.
    std::unique_ptr<UserDefaults> m_defaults = std::make_unique<UserDefaults>(path("defaults.ini"));
};

// Returns at once when no job is queued. Otherwise it waits up to 40 s, longer than the hanging
// sleep and the default 30 s limit, so a chain that finishes is never reported as a failure.
void settle(MacFocus &focus)
{
    if (focus.busy()) {
        QSignalSpy finished(&focus, &MacFocus::jobsFinished);
        ASSERT_TRUE(finished.wait(40000));
    }
}

// Expected statuses are passed through PlatformTexts::adapted, so each comparison checks the
// adapted text and not the raw macOS wording.
QString text(const char *macText)
{
    return PlatformTexts::adapted(QString::fromUtf8(macText));
}

} // namespace

// Order, blank lines and other shortcuts do not matter. A trailing space, CRLF line ends, a
// nonzero exit or a missing name each leave the connection not ready.
TEST(MacFocus, ListCountsOnlyExactNamesFromASuccessfulRun)
{
    struct Case {
        const char *list;
        int status;
        bool ready;
    } cases[] = {
        { "Kelvo Focus On\nKelvo Focus Off\n", 0, true },
        { "Other\n\nKelvo Focus Off\nKelvo Focus On", 0, true },
        { "Kelvo Focus On \nKelvo Focus Off\n", 0, false },
        { "Kelvo Focus On\r\nKelvo Focus Off\r\n", 0, false },
        { "Kelvo Focus On\nKelvo Focus Off\n", 1, false },
        { "Kelvo Focus On\n", 0, false },
    };
    for (const Case &c : cases) {
        FakeTool tool;
        tool.setList(c.list, c.status);
        MacFocus focus(tool.config(), tool.defaults());
        EXPECT_EQ(focus.status(),
            text("Connect Apple Shortcuts to turn on macOS Focus during a session."));
        QSignalSpy status(&focus, &MacFocus::statusChanged);
        focus.check();
        // check runs the tool asynchronously; the result is only known once statusChanged fires.
        ASSERT_TRUE(status.wait(5000));
        EXPECT_EQ(focus.ready(), c.ready) << c.list;
        EXPECT_EQ(focus.status(),
            c.ready ? text("macOS Focus is connected.")
                    : text("One-time setup needed: add Kelvo Focus On and Kelvo Focus Off in Apple "
                           "Shortcuts."));
    }
}

TEST(MacFocus, StartThenStopRunInOrderAndTheInputFileIsRemoved)
{
    FakeTool tool;
    MacFocus focus(tool.config(1000.0), tool.defaults());
    focus.start(Instant { 1000.0 + 1500.0 });
    focus.stop();
    settle(focus);
    const QStringList log = tool.log();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], "list");
    // 2001-01-01 + 2500 s, in whole seconds and UTC.
    EXPECT_TRUE(log[1].startsWith("on " + tool.path("tmp") + "/kelvo-focus-"))
        << log[1].toStdString();
    // 2500 s is 41 min 40 s, so the input file held the end time, in whole seconds and UTC, when
    // On read it.
    EXPECT_TRUE(log[1].endsWith(".txt 2001-01-01T00:41:40Z")) << log[1].toStdString();
    EXPECT_EQ(log[2], "off");
    EXPECT_FALSE(focus.managed());
    EXPECT_EQ(focus.status(), text("macOS Focus is off."));
    // Once On has run, nothing is left in tmp: the input file is removed.
    EXPECT_TRUE(QDir(tool.path("tmp")).isEmpty());
}

TEST(MacFocus, AFailedOnShortcutLeavesFocusUnmanagedSoStopRunsNothing)
{
    FakeTool tool;
    // On exits 3, so MacFocus never marks Focus as managed and has nothing for stop to undo.
    tool.setRunStatus("on", 3);
    MacFocus focus(tool.config(), tool.defaults());
    focus.start(Instant { 5000.0 });
    focus.stop();
    settle(focus);
    EXPECT_EQ(tool.log().size(), 2); // list, on; no off
    EXPECT_FALSE(focus.managed());
    EXPECT_EQ(focus.status(),
        text("Couldn’t turn on macOS Focus. Check the shortcut in Apple Shortcuts."));
    EXPECT_TRUE(QDir(tool.path("tmp")).isEmpty());
}

TEST(MacFocus, AnEndTimeNotInTheFutureRunsOnlyList)
{
    // With the clock at 1000, an end of 999 or 1000 is not in the future. The start still checks
    // the shortcuts but skips On.
    for (double end : { 999.0, 1000.0 }) {
        FakeTool tool;
        MacFocus focus(tool.config(1000.0), tool.defaults());
        focus.start(Instant { end });
        settle(focus);
        EXPECT_EQ(tool.log(), QStringList { "list" });
        EXPECT_FALSE(focus.managed());
        EXPECT_EQ(focus.status(), text("macOS Focus is connected."));
    }
}

// The managed flag is kept in defaults, so a new instance over the same file starts as managed.
// Two stops give a single "off" because the first one clears the flag.
TEST(MacFocus, ManagedSurvivesARelaunchWhichRunsOffOnce)
{
    FakeTool tool;
    {
        MacFocus focus(tool.config(), tool.defaults());
        focus.start(Instant { 5000.0 });
        settle(focus);
        EXPECT_TRUE(focus.managed());
    }
    MacFocus relaunched(tool.config(), tool.defaults());
    EXPECT_TRUE(relaunched.managed());
    relaunched.stop();
    relaunched.stop();
    settle(relaunched);
    EXPECT_EQ(tool.log(), (QStringList { "list", tool.log().value(1), "off" }));
    // A separate UserDefaults over the same ini reads the flag, so the cleared value must have
    // reached the file.
    EXPECT_FALSE(UserDefaults(tool.path("defaults.ini")).readRaw(Settings::managedFocus).toBool());
}

TEST(MacFocus, AFailedOffKeepsFocusManagedForALaterTry)
{
    FakeTool tool;
    // Written before construction, as a previous run would have left it, so stop has something to
    // turn off.
    tool.defaults().write(Settings::managedFocus, true);
    tool.setRunStatus("off", 1);
    MacFocus focus(tool.config(), tool.defaults());
    focus.stop();
    settle(focus);
    EXPECT_TRUE(focus.managed());
    EXPECT_EQ(
        focus.status(), text("Couldn’t turn off macOS Focus. Turn it off in Control Center."));
}

TEST(MacFocus, AHungToolHitsTheTimeLimitAndTheChainGoesOn)
{
    FakeTool tool;
    tool.hang();
    // A 2000 ms limit against the 30 s sleep: the On call is cut off long before settle's wait
    // ends.
    MacFocus focus(tool.config(1000.0, 2000), tool.defaults());
    focus.start(Instant { 5000.0 });
    focus.stop();
    settle(focus);
    EXPECT_FALSE(focus.managed()); // the timed-out On counts as -1
    EXPECT_EQ(focus.status(),
        text("Couldn’t turn on macOS Focus. Check the shortcut in Apple Shortcuts."));
    // The input file is removed even when On was cut off.
    EXPECT_TRUE(QDir(tool.path("tmp")).isEmpty());
}

TEST(MacFocus, AMissingToolAndAnUnwritableInputFolderAreReportedNotThrown)
{
    FakeTool tool;
    MacFocus::Config config = tool.config();
    config.tool = tool.path("no-such-tool");
    MacFocus missing(config, tool.defaults());
    int status = 0;
    QString output = "x";
    bool called = false;
    missing.command(
        { "list" }, [&](int s, const QString &o) { status = s, output = o, called = true; });
    QTRY_VERIFY_WITH_TIMEOUT(called, 5000);
    // A tool that cannot be started is reported through the callback as status -1 with empty
    // output.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(output, QString());

    config = tool.config();
    // start cannot write its input file here, so On never runs: the log holds only the list call.
    config.tempDir = tool.path("no-such-folder");
    MacFocus unwritable(config, tool.defaults());
    unwritable.start(Instant { 5000.0 });
    settle(unwritable);
    EXPECT_EQ(unwritable.status(),
        text("Couldn’t connect macOS Focus. Your Kelvo timer is still running."));
    EXPECT_EQ(tool.log(), QStringList { "list" });
}

TEST(MacFocus, OutputThatIsNotUtf8ReadsAsEmpty)
{
    FakeTool tool;
    // The bytes \xff\xfe are not valid UTF-8; the whole output reads as empty, not only the valid
    // lines before them.
    tool.setList("Kelvo Focus On\nKelvo Focus Off\n\xff\xfe\n", 0);
    MacFocus focus(tool.config(), tool.defaults());
    QString output = "x";
    bool called = false;
    focus.command({ "list" }, [&](int, const QString &o) { output = o, called = true; });
    QTRY_VERIFY_WITH_TIMEOUT(called, 5000);
    EXPECT_EQ(output, QString());
}
