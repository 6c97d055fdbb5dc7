#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "platform/bundle.h"
#include "platform/linux/media_audio_player.h"

namespace
{

// A short, valid 16-bit mono PCM WAV tone.
QByteArray toneWav()
{
    const int rate = 8000;
    const int samples = rate / 10;
    QByteArray pcm;
    QDataStream out(&pcm, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i)
        out << static_cast<qint16>(8000 * std::sin(2 * M_PI * 440 * i / rate));
    QByteArray wav;
    QDataStream w(&wav, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    w << static_cast<quint32>(36 + pcm.size());
    w.writeRawData("WAVEfmt ", 8);
    w << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    w.writeRawData("data", 4);
    w << static_cast<quint32>(pcm.size());
    wav.append(pcm);
    return wav;
}

class AudioPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv(Bundle::kOverrideVariable, m_dir.path().toUtf8());
        write(QStringLiteral("Glass.wav"), toneWav());
        write(QStringLiteral("VoiceWater.mp3"), QByteArray(4096, 'x'));
    }
    void TearDown() override { qunsetenv(Bundle::kOverrideVariable); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString fileIn(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    MediaAudioPlayer m_player { { QStringLiteral("VoiceWater"), QStringLiteral("VoiceNotShipped") },
        { QStringLiteral("Glass"), QStringLiteral("NotShipped") } };
};

} // namespace

TEST_F(AudioPlayerTest, NamesMapToBundledFilesOnlyThroughTheTables)
{
    EXPECT_EQ(
        m_player.clipFile(QStringLiteral("VoiceWater")), fileIn(QStringLiteral("VoiceWater.mp3")));
    EXPECT_EQ(
        m_player.systemSoundFile(QStringLiteral("Glass")), fileIn(QStringLiteral("Glass.wav")));
    // Present on disk but not in a table, or a name that reaches outside the folder.
    write(QStringLiteral("Other.mp3"), QByteArray("x"));
    for (const char *name : { "Other", "../VoiceWater", "/etc/passwd", "" }) {
        EXPECT_TRUE(m_player.clipFile(QString::fromUtf8(name)).isEmpty()) << name;
        EXPECT_TRUE(m_player.systemSoundFile(QString::fromUtf8(name)).isEmpty()) << name;
    }
    // In the table, but no file shipped yet.
    EXPECT_TRUE(m_player.clipFile(QStringLiteral("VoiceNotShipped")).isEmpty());
    EXPECT_TRUE(m_player.systemSoundFile(QStringLiteral("NotShipped")).isEmpty());
}

TEST_F(AudioPlayerTest, MissingFilesPlayNothing)
{
    m_player.play({ QStringLiteral("VoiceNotShipped"), QStringLiteral("NotShipped"), 0.5 });
    EXPECT_FALSE(m_player.isPlaying());
    EXPECT_TRUE(m_player.currentFile().isEmpty());
}

TEST_F(AudioPlayerTest, MissingClipPlaysTheStandInAtOnce)
{
    m_player.play({ QStringLiteral("VoiceNotShipped"), QStringLiteral("Glass"), 0.5 });
    EXPECT_TRUE(m_player.isPlaying());
    EXPECT_EQ(m_player.currentFile(), fileIn(QStringLiteral("Glass.wav")));
    m_player.stop();
    EXPECT_FALSE(m_player.isPlaying());
}

// A volume outside 0...1 plays at the nearest end of it, one that is not a number at half.
TEST_F(AudioPlayerTest, TheVolumeIsKeptWithinZeroToOne)
{
    struct Case {
        double asked;
        float played;
    };
    for (const Case c : { Case { 2.0, 1.0f }, Case { -1.0, 0.0f }, Case { 0.25, 0.25f },
             Case { std::nan(""), 0.5f }, Case { HUGE_VAL, 0.5f } }) {
        SCOPED_TRACE(c.asked);
        m_player.play({ QStringLiteral("VoiceNotShipped"), QStringLiteral("Glass"), c.asked });
        EXPECT_TRUE(m_player.isPlaying());
        EXPECT_FLOAT_EQ(m_player.outputVolume(), c.played);
        m_player.stop();
    }
}

TEST_F(AudioPlayerTest, UndecodableClipFallsBackToTheStandInWhenTheErrorArrives)
{
    m_player.play({ QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 });
    EXPECT_EQ(m_player.currentFile(), fileIn(QStringLiteral("VoiceWater.mp3")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_player.currentFile() == fileIn(QStringLiteral("Glass.wav")); }, 10000));
    m_player.stop();
}

TEST_F(AudioPlayerTest, UndecodableClipWithoutStandInEndsInSilence)
{
    m_player.play({ QStringLiteral("VoiceWater"), QStringLiteral("NotShipped"), 0.5 });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_player.isPlaying(); }, 10000));
}
