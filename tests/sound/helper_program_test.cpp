// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/sound_helper.h"

// The helper as Kelvo runs it, with no sound server to reach: it ends at once and says
// why, before it loads a sound it was not asked for or waits for a device.
TEST(SoundHelperProgram, ItsExitStatusSaysWhyNothingWasHeard)
{
    // Each case pairs the arguments that follow the program name with the exit code the helper
    // must end with.
    struct Case {
        QStringList arguments;
        int status;
    };
    const QString volume = QLatin1String(SoundHelper::kVolumeOption);
    const QString end = QLatin1String(SoundHelper::kEndOfOptions);
    for (const Case &c : {
             // A bare file with no options is a usage error, as is a volume that is not a number.
             // A resource the helper does not carry, followed by a path that does not exist,
             // leaves nothing to decode.
             Case { { QStringLiteral("/some/sound.wav") }, SoundHelper::Usage },
             Case { { volume, QStringLiteral("loud"), end, QStringLiteral(":/bundle/Glass.wav") },
                 SoundHelper::Usage },
             Case { { volume, QStringLiteral("0.5"), end, QStringLiteral(":/bundle/NotShipped.wav"),
                        QStringLiteral("/nonexistent/Glass.wav") },
                 SoundHelper::Undecodable },
             // Its own bundled sounds are found under the names Kelvo's resources use;
             // a missing clip leaves its stand-in.
             Case { { volume, QStringLiteral("0.5"), end, QStringLiteral(":/bundle/NotShipped.mp3"),
                        QStringLiteral(":/bundle/Glass.wav") },
                 SoundHelper::NoOutput },
             Case {
                 { volume, QStringLiteral("0.5"), end, QStringLiteral(":/bundle/VoiceWater.mp3") },
                 SoundHelper::NoOutput },
         }) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The server address names a socket that does not exist, so reaching a sound server always
        // fails, and cases that get as far as a device end with NoOutput.
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
        helper.setProcessEnvironment(environment);
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QStringLiteral(KELVO_SOUND_HELPER), c.arguments);
        // Two minutes covers a loaded machine; if the helper still runs then, the test stops here
        // rather than read an exit code it does not have.
        ASSERT_TRUE(helper.waitForFinished(120000));
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), c.status);
    }
}

namespace
{

// A private sound server whose one device plays into nothing, so a sound really plays
// without a sound card and without the user's own server.
class NullSoundServer
{
public:
    // Runtime folder and home both point at the temporary folder, so the server's socket and state
    // stay there and the user's own server is neither found nor disturbed.
    NullSoundServer()
    {
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_environment.insert(QStringLiteral("HOME"), m_runtime.path());
        // Left in, a PULSE_SERVER from the test's own environment would send the helper elsewhere.
        m_environment.remove(QStringLiteral("PULSE_SERVER"));
        m_server.setProcessEnvironment(m_environment);
        // -n skips the default startup script, --daemonize=no keeps it a child the destructor can
        // kill, and --exit-idle-time=-1 keeps it from quitting between cases; the two modules give
        // the null device and the local socket.
        m_server.start(QStringLiteral("pulseaudio"),
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--load=module-null-sink"),
                QStringLiteral("--load=module-native-protocol-unix") });
    }
    ~NullSoundServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    // Ready once the process has started and its socket has appeared under the runtime folder,
    // waiting up to a minute.
    bool ready()
    {
        const QString socket = QDir(m_runtime.path()).filePath(QStringLiteral("pulse/native"));
        return m_server.waitForStarted()
            && QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 60000);
    }
    QProcessEnvironment environment() const { return m_environment; }

private:
    QTemporaryDir m_runtime;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_server;
};

} // namespace

TEST(SoundHelperProgram, WithASoundDeviceAClipThatDoesNotDecodeGivesWayToTheStandIn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed (tools/setup.sh installs it)";
    NullSoundServer server;
    ASSERT_TRUE(server.ready());
    QTemporaryDir dir;
    // 4096 bytes of 'x' under an mp3 name: a file that exists but does not decode.
    const QString broken = QDir(dir.path()).filePath(QStringLiteral("VoiceWater.mp3"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    struct Case {
        QStringList files;
        int status;
    };
    for (const Case &c : {
             Case { { broken, QStringLiteral(":/bundle/Glass.wav") }, SoundHelper::Played },
             Case { { broken }, SoundHelper::Undecodable },
         }) {
        SCOPED_TRACE(c.files.join(QLatin1Char(' ')).toStdString());
        QProcess helper;
        helper.setProcessEnvironment(server.environment());
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        // Volume 0 keeps the run silent while it still goes through the device.
        helper.start(QStringLiteral(KELVO_SOUND_HELPER),
            QStringList { QLatin1String(SoundHelper::kVolumeOption), QStringLiteral("0"),
                QLatin1String(SoundHelper::kEndOfOptions) }
                + c.files);
        ASSERT_TRUE(helper.waitForFinished(120000));
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), c.status);
    }
}
