// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/sound_helper.h"
#include "sound/one_sound.h"
#include "support/tone_wav.h"

namespace
{

class OneSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(m_tone, toneWav());
        write(m_broken, QByteArray(4096, 'x'));
    }

    void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_tone = QDir(m_dir.path()).filePath(QStringLiteral("Glass.wav"));
    QString m_broken = QDir(m_dir.path()).filePath(QStringLiteral("VoiceWater.mp3"));
    QList<int> m_ends;
};

} // namespace

// Without a sound device the stand-in cannot play either; what counts is that it was tried.
TEST_F(OneSoundTest, AFileThatDoesNotDecodeGivesWayToTheStandIn)
{
    OneSound sound({ m_broken, m_tone }, 0.5, [this](int status) { m_ends.append(status); });
    sound.start();
    EXPECT_EQ(sound.tried(), QStringList { m_broken });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound.tried().size() == 2; }, 30000));
    EXPECT_EQ(sound.tried(), (QStringList { m_broken, m_tone }));
}

TEST_F(OneSoundTest, AFileThatDoesNotDecodeWithoutStandInEndsOnceAsUndecodable)
{
    OneSound sound({ m_broken }, 0.5, [this](int status) { m_ends.append(status); });
    sound.start();
    // The file loads off the caller's thread, so its player is there until it fails.
    const QPointer<const QMediaPlayer> player = sound.player();
    ASSERT_FALSE(player.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_ends.isEmpty(); }, 30000));
    // The error and the media status both report the failure. Once the failed player is
    // gone nothing is left to report it again, and it ended the sound once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.isNull(); }, 30000));
    EXPECT_EQ(m_ends, QList<int> { SoundHelper::Undecodable });
    EXPECT_EQ(sound.tried(), QStringList { m_broken });
}
