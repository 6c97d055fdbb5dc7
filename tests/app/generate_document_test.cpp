// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The case's name becomes the test's name through the generator at the end of the instantiation,
// so it must stay a valid identifier; the arguments go to the program as given, and exitCode is
// the code it must end with: 0 for help, 2 for misuse.
struct Arguments {
    const char *name;
    QStringList arguments;
    int exitCode;
};

class GenerateDocumentArguments : public testing::TestWithParam<Arguments>
{
};

} // namespace

// Whatever the generator is given that is not an option of its own, it refuses with the
// usage and writes nothing: no file named after a mistyped option appears in its folder.
TEST_P(GenerateDocumentArguments, RefusesWhatItDoesNotKnowAndWritesNothing)
{
    // Each case runs in its own fresh temporary folder, so the closing listing can only see what
    // this one run of the generator left behind.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess generator;
    generator.setWorkingDirectory(dir.path());
    // Relative names such as state.json resolve against the working directory set just above,
    // which is why a wrongly written output would land in the checked folder.
    generator.start(QStringLiteral(KELVO_GENERATE_DOCUMENT), GetParam().arguments);
    // A run still going after 30 s fails the case here instead of leaving the suite waiting.
    ASSERT_TRUE(generator.waitForFinished(30000));
    EXPECT_EQ(generator.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(generator.exitCode(), GetParam().exitCode);
    // Both streams are joined because help and misuse are only required to print the usage
    // somewhere, not on a particular stream.
    const QByteArray output = generator.readAllStandardOutput() + generator.readAllStandardError();
    EXPECT_TRUE(output.contains("Usage: kelvo_generate_document OUT")) << output.constData();
    // Hidden is included so that even a dot-file left by a mistyped option makes the folder
    // non-empty and the case fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerateDocumentArguments,
    testing::Values(Arguments { "help", { QStringLiteral("--help") }, 0 },
        Arguments { "shortHelp", { QStringLiteral("-h") }, 0 },
        Arguments { "unknownOption", { QStringLiteral("--colour") }, 2 },
        Arguments { "unknownBeforeOut",
            { QStringLiteral("--frobnicate"), QStringLiteral("state.json") }, 2 },
        Arguments { "unknownAfterOut", { QStringLiteral("state.json"), QStringLiteral("-v") }, 2 },
        Arguments {
            "missingNumber", { QStringLiteral("state.json"), QStringLiteral("--visits") }, 2 },
        Arguments { "negativeNumber",
            { QStringLiteral("state.json"), QStringLiteral("--reminders"), QStringLiteral("-3") },
            2 },
        Arguments { "twoOutputs", { QStringLiteral("a.json"), QStringLiteral("b.json") }, 2 },
        Arguments { "nothing", {}, 2 }),
    [](const testing::TestParamInfo<Arguments> &param) { return param.param.name; });

// A sound call still writes its document.
TEST(GenerateDocument, WritesTheDocumentItIsAskedFor)
{
    // The contrast case: the same setup as the refusals, with arguments the generator accepts.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess generator;
    generator.setWorkingDirectory(dir.path());
    // An option with its number before the output name; afterwards the folder must hold exactly
    // state.json and nothing else.
    generator.start(QStringLiteral(KELVO_GENERATE_DOCUMENT),
        { QStringLiteral("--visits"), QStringLiteral("3"), QStringLiteral("state.json") });
    ASSERT_TRUE(generator.waitForFinished(30000));
    EXPECT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().constData();
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("state.json") });
}
