#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "platform/sound_helper.h"

// The helper as Kelvo runs it, with no sound server to reach: it ends at once and says
// why, before it loads a sound it was not asked for or waits for a device.
TEST(SoundHelperProgram, ItsExitStatusSaysWhyNothingWasHeard)
{
    struct Case {
        QStringList arguments;
        int status;
    };
    const QString volume = QLatin1String(SoundHelper::kVolumeOption);
    const QString end = QLatin1String(SoundHelper::kEndOfOptions);
    for (const Case &c : {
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
             Case { { volume, QStringLiteral("0.5"), end, QStringLiteral(":/bundle/VoiceWater.mp3") },
                 SoundHelper::NoOutput },
         }) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
        helper.setProcessEnvironment(environment);
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QStringLiteral(KELVO_SOUND_HELPER), c.arguments);
        ASSERT_TRUE(helper.waitForFinished(120000));
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), c.status);
    }
}
