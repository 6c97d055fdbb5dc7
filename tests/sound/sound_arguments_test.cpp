// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sound/sound_arguments.h"

namespace
{

// Builds a full argument list with the program name first, as parse receives it, followed by the
// given words.
QStringList words(std::initializer_list<const char *> list)
{
    QStringList result { QStringLiteral("kelvo-sound") };
    for (const char *word : list)
        result.append(QString::fromUtf8(word));
    return result;
}

} // namespace

TEST(SoundArguments, TheCommandLineKelvoWritesIsReadAndTheVolumeKeptWithinZeroToOne)
{
    struct Case {
        QStringList arguments;
        double volume;
        QStringList files;
    };
    const QString clip = QStringLiteral(":/bundle/VoiceWater.mp3");
    const QString glass = QStringLiteral(":/bundle/Glass.wav");
    for (const Case &c :
        {
            // Volumes above 1 or below 0 are clamped to 1 and 0. Anything after the end-of-options
            // word is a file even if it starts with a dash, and a file named twice is kept once.
            Case { words({ "--volume", "0.25", "--", ":/bundle/VoiceWater.mp3" }), 0.25, { clip } },
            Case {
                words({ "--volume", "1", "--", ":/bundle/VoiceWater.mp3", ":/bundle/Glass.wav" }),
                1.0, { clip, glass } },
            Case { words({ "--volume", "7", "--", "-x" }), 1.0, { QStringLiteral("-x") } },
            Case { words({ "--volume", "-2", "--", ":/bundle/Glass.wav", ":/bundle/Glass.wav" }),
                0.0, { glass } },
        }) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const std::optional<SoundArguments> parsed = SoundArguments::parse(c.arguments);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_DOUBLE_EQ(parsed->volume, c.volume);
        EXPECT_EQ(parsed->files, c.files);
    }
}

TEST(SoundArguments, AnyOtherCommandLineIsRefused)
{
    // Refused: no words, no file, no end-of-options word, a volume that is not a finite number, an
    // unknown option, three files where two are read, and an empty file name.
    for (const QStringList &arguments : {
             words({}),
             words({ "--volume", "0.5", "--" }),
             words({ "--volume", "0.5", "a.wav" }),
             words({ "--volume", "loud", "--", "a.wav" }),
             words({ "--volume", "nan", "--", "a.wav" }),
             words({ "--volume", "inf", "--", "a.wav" }),
             words({ "--level", "0.5", "--", "a.wav" }),
             words({ "--volume", "0.5", "--", "a.wav", "b.wav", "c.wav" }),
             words({ "--volume", "0.5", "--", "" }),
         }) {
        // The list is printed on failure, since every list shares this one check.
        EXPECT_FALSE(SoundArguments::parse(arguments).has_value())
            << arguments.join(QLatin1Char(' ')).toStdString();
    }
}
