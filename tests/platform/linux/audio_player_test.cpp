// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "model/character/reminder_sound_access.h"
#include "platform/bundle.h"
#include "platform/linux/helper_audio_player.h"
#include "support/tone_wav.h"

namespace
{

// Generous: the machine running the tests may be loaded and under a sanitizer.
constexpr int kPatienceMs = 60000;

// Signal 0 sends nothing: kill only reports whether a process with this id can be signalled, so
// the result is true while the helper's process is still there.
bool alive(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

// Standard error, read back: the player speaks to the user there.
class CapturedStandardError
{
public:
    // Buffered output is flushed before the swap so that it reaches the real standard error. The
    // original descriptor is then kept in m_saved, and descriptor 2 is pointed at a temporary
    // file, so both stdio writes and raw writes to descriptor 2 land in that file.
    CapturedStandardError()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    // restore() does nothing once m_saved is -1, so calling text() before destruction does not
    // restore the descriptor twice.
    ~CapturedStandardError()
    {
        restore();
        std::fclose(m_file);
    }
    // Restoring first flushes anything still buffered into the file and sends later output back to
    // the real standard error. A second call skips the restore and rereads the file from its
    // start, which the failure message at the assertion relies on.
    QString text()
    {
        restore();
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[512];
        // fread returns 0 at end of file, which ends the loop.
        while (const size_t read = std::fread(buffer, 1, sizeof buffer, m_file))
            bytes.append(buffer, static_cast<qsizetype>(read));
        return QString::fromUtf8(bytes);
    }

private:
    // m_saved is -1 once the descriptor has been put back, so only the first call does anything.
    void restore()
    {
        if (m_saved < 0)
            return;
        // This flush must come before dup2, or buffered text would go to the terminal instead of
        // the file.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

// A stand-in for the helper: a script that notes its process id and arguments, one file
// per run, then does what the test asks (sleeps, or exits with a status). The folder's
// name holds a space, which a shell between the player and the helper would split on.
class AudioPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv(Bundle::kOverrideVariable, m_dir.path().toUtf8());
        write(QStringLiteral("Glass.wav"), toneWav());
        write(QStringLiteral("VoiceWater.mp3"), QByteArray(4096, 'x'));
        ASSERT_TRUE(QDir().mkpath(runs()));
        // exec makes the recorded $$ the sleep process itself, so the process id noted by the
        // script is the one that stop() must end.
        helperDoes(QStringLiteral("exec sleep 300"));
    }
    void TearDown() override { qunsetenv(Bundle::kOverrideVariable); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(fileIn(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString fileIn(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QString runs() const { return fileIn(QStringLiteral("runs")); }

    // The script writes its arguments one per line to "<pid>.tmp" and then renames that file to
    // "<pid>". The rename means waitForRun never reads a half-written list. After that, `ending`
    // decides how the script finishes.
    void helperDoes(const QString &ending)
    {
        write(QStringLiteral("helper"),
            QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > \"%1/$$.tmp\" && mv \"%1/$$.tmp\" \"%1/$$\"\n"
                           "%2\n")
                .arg(runs(), ending)
                .toUtf8());
        ASSERT_TRUE(QFile::setPermissions(
            fileIn(QStringLiteral("helper")), QFile::ReadOwner | QFile::ExeOwner));
    }

    // pid 0 and empty arguments mean the wait timed out or the file would not open, which is why
    // callers assert pid > 0.
    struct Run {
        pid_t pid = 0;
        QStringList arguments;
    };
    // Waits for the helper's run number `count` (from 1) to have started.
    Run waitForRun(int count)
    {
        QStringList names;
        if (!QTest::qWaitFor(
                [&] {
                    // Time with Reversed lists the oldest file first, so index count-1 is that
                    // run. For example, with files "4101" and "4107" written in that order,
                    // waitForRun(2) reads "4107". The "[0-9]*" pattern also matches "4107.tmp", so
                    // unfinished files are dropped on the next line.
                    names = QDir(runs()).entryList(
                        { QStringLiteral("[0-9]*") }, QDir::Files, QDir::Time | QDir::Reversed);
                    names.removeIf([](const QString &name) { return name.endsWith(".tmp"); });
                    return names.size() >= count;
                },
                kPatienceMs))
            return {};
        QFile file(QDir(runs()).filePath(names.at(count - 1)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // printf '%s\n' ends every argument with a newline, so splitting leaves one empty string
        // at the end.
        lines.removeLast();
        // The file's name is the helper's process id.
        return { static_cast<pid_t>(names.at(count - 1).toInt()), lines };
    }

    void waitUntilSilent()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_player.isPlaying(); }, kPatienceMs));
    }

    // This is declared before m_player because members are initialised in declaration order, and
    // m_player's initialiser calls fileIn on this folder. The space in the name would break any
    // shell-split command line.
    QTemporaryDir m_dir { QDir::tempPath() + QStringLiteral("/kelvo sound XXXXXX") };
    // The arguments are the helper path, then the clip table, then the system sound table. Each
    // table holds one name that has no file on disk.
    HelperAudioPlayer m_player { fileIn(QStringLiteral("helper")),
        { QStringLiteral("VoiceWater"), QStringLiteral("VoiceNotShipped") },
        { QStringLiteral("Glass"), QStringLiteral("NotShipped") } };
};

// This builds the command line expected by the tests: the volume, then "--", then the files in
// order.
QStringList helperArguments(const char *volume, const QStringList &files)
{
    return QStringList { QStringLiteral("--volume"), QString::fromLatin1(volume),
        QStringLiteral("--") }
    + files;
}

} // namespace

TEST_F(AudioPlayerTest, NamesMapToBundledFilesOnlyThroughTheTables)
{
    EXPECT_EQ(
        m_player.clipFile(QStringLiteral("VoiceWater")), fileIn(QStringLiteral("VoiceWater.mp3")));
    EXPECT_EQ(
        m_player.systemSoundFile(QStringLiteral("Glass")), fileIn(QStringLiteral("Glass.wav")));
    // Present on disk but not in a table, or a name that reaches outside the folder.
    write(QStringLiteral("Other.mp3"), QByteArray("x"));
    // These names fall outside the tables, or reach upward or to an absolute path, or are empty,
    // and each one must give no file.
    for (const char *name : { "Other", "../VoiceWater", "/etc/passwd", "" }) {
        EXPECT_TRUE(m_player.clipFile(QString::fromUtf8(name)).isEmpty()) << name;
        EXPECT_TRUE(m_player.systemSoundFile(QString::fromUtf8(name)).isEmpty()) << name;
    }
    // In the table, but no file shipped yet.
    EXPECT_TRUE(m_player.clipFile(QStringLiteral("VoiceNotShipped")).isEmpty());
    EXPECT_TRUE(m_player.systemSoundFile(QStringLiteral("NotShipped")).isEmpty());
}

// The helper gets the clip, then the stand-in it falls back to, at a volume within 0...1
// (one that is not a number at half); a request with neither starts nothing.
TEST_F(AudioPlayerTest, TheHelperIsAskedForTheClipThenItsStandIn)
{
    const QString clip = fileIn(QStringLiteral("VoiceWater.mp3"));
    const QString glass = fileIn(QStringLiteral("Glass.wav"));
    struct Case {
        SoundRequest request;
        QStringList arguments;
    };
    for (const Case &c : {
             Case { { "VoiceWater", "Glass", 0.25 }, helperArguments("0.25", { clip, glass }) },
             Case { { "VoiceNotShipped", "Glass", 0.5 }, helperArguments("0.5", { glass }) },
             Case { { "../VoiceWater", "Glass", 0.5 }, helperArguments("0.5", { glass }) },
             Case { { "VoiceWater", "NotShipped", 0.5 }, helperArguments("0.5", { clip }) },
             Case { { "VoiceWater", "Glass", 2.0 }, helperArguments("1", { clip, glass }) },
             Case { { "VoiceWater", "Glass", -1.0 }, helperArguments("0", { clip, glass }) },
             Case {
                 { "VoiceWater", "Glass", std::nan("") }, helperArguments("0.5", { clip, glass }) },
             Case { { "VoiceWater", "Glass", HUGE_VAL }, helperArguments("0.5", { clip, glass }) },
             Case { { "VoiceNotShipped", "NotShipped", 0.5 }, {} },
         }) {
        SCOPED_TRACE(c.request.clip.toStdString() + " " + c.request.fallback.toStdString());
        EXPECT_EQ(m_player.arguments(c.request), c.arguments);
    }
    m_player.play({ QStringLiteral("VoiceNotShipped"), QStringLiteral("NotShipped"), 0.5 });
    // With an empty argument list, play starts no helper.
    EXPECT_FALSE(m_player.isPlaying());
}

TEST_F(AudioPlayerTest, TheHelperRunsWithTheArgumentsAsTheyAreAndStopEndsIt)
{
    const SoundRequest request { QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 };
    m_player.play(request);
    EXPECT_TRUE(m_player.isPlaying());
    const Run run = waitForRun(1);
    ASSERT_GT(run.pid, 0);
    // The helper saw exactly the arguments the player built, even with the space in the folder's
    // name.
    EXPECT_EQ(run.arguments, m_player.arguments(request));
    EXPECT_TRUE(m_player.isPlaying());

    m_player.stop();
    EXPECT_FALSE(m_player.isPlaying());
    // stop() reports silence at once, but the process may take a moment to go, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(run.pid); }, kPatienceMs));
}

TEST_F(AudioPlayerTest, ANewSoundEndsTheHelperOfTheOneBefore)
{
    m_player.play({ QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 });
    const Run first = waitForRun(1);
    ASSERT_GT(first.pid, 0);
    // Starting a second sound must end the first helper while the second one carries on.
    m_player.play({ QStringLiteral("VoiceNotShipped"), QStringLiteral("Glass"), 0.5 });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(first.pid); }, kPatienceMs));
    const Run second = waitForRun(2);
    ASSERT_GT(second.pid, 0);
    EXPECT_TRUE(alive(second.pid));
    EXPECT_EQ(second.arguments, helperArguments("0.5", { fileIn(QStringLiteral("Glass.wav")) }));
    // The first helper's end leaves the second one playing.
    EXPECT_TRUE(m_player.isPlaying());
    m_player.stop();
}

// Playing lasts until the helper ends; whether a device answers is the last helper's word.
TEST_F(AudioPlayerTest, TheHelpersEndSaysWhetherASoundDeviceAnswered)
{
    // Before any helper has run, the player assumes there is an output.
    EXPECT_TRUE(m_player.hasOutput());
    struct Step {
        const char *ending;
        bool hasOutput;
    };
    // In these steps, exit status 3 and death by a signal read as no device, while statuses 2 and
    // 0 read as a device that answered. Each run's verdict replaces the one before it.
    for (const Step step : { Step { "exit 3", false }, Step { "exit 2", true },
             Step { "exit 3", false }, Step { "kill -KILL $$", false }, Step { "exit 0", true } }) {
        SCOPED_TRACE(step.ending);
        helperDoes(QString::fromLatin1(step.ending));
        m_player.play({ QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 });
        waitUntilSilent();
        EXPECT_EQ(m_player.hasOutput(), step.hasOutput);
    }
}

TEST_F(AudioPlayerTest, AHelperThatCannotStartIsSilentAndSaidOnceOnStandardError)
{
    // The file is written without owner execute permission, so it exists but cannot be started.
    write(QStringLiteral("not executable"), QByteArray("#!/bin/sh\n"));
    for (const QString &helper :
        { fileIn(QStringLiteral("missing")), fileIn(QStringLiteral("not executable")) }) {
        SCOPED_TRACE(helper.toStdString());
        CapturedStandardError standardError;
        HelperAudioPlayer player { helper, { QStringLiteral("VoiceWater") },
            { QStringLiteral("Glass") } };
        // Two failed starts in a row must still produce only one line on standard error.
        for (int i = 0; i < 2; ++i) {
            player.play({ QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 });
            EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, kPatienceMs));
        }
        // A helper that never started says nothing about the device, so hasOutput keeps its
        // earlier value.
        EXPECT_TRUE(player.hasOutput());
        const QStringList lines = standardError.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << standardError.text().toStdString();
        EXPECT_TRUE(lines.first().contains(helper)) << lines.first().toStdString();
    }
}

// The real helper on a bundled sound, with no sound server to reach, as in the tests'
// environment: it ends promptly and the player then knows there is no output.
TEST(HelperAudioPlayer, TheRealHelperEndsWithNoOutputWhereNoSoundDeviceAnswers)
{
    const QByteArray saved = qgetenv("PULSE_SERVER");
    // Pointing PulseAudio at a socket that does not exist keeps the real helper from finding any
    // sound server.
    qputenv("PULSE_SERVER", "unix:/nonexistent");
    const QStringList systemSounds = ReminderSoundAccess::notificationNames();
    HelperAudioPlayer player { QStringLiteral(KELVO_SOUND_HELPER),
        ReminderSoundAccess::bundledVoiceIDs(),
        QSet<QString>(systemSounds.begin(), systemSounds.end()) };
    player.play({ QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 });
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, kPatienceMs));
    EXPECT_FALSE(player.hasOutput());
    // A null value means the variable was unset, so it is unset again rather than set to empty.
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
}
