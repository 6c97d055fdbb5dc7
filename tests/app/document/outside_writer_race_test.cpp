// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/document/state_file.h"
#include "support/outside_writer_race.h"
#include "support/sanitizer_scale.h"

namespace
{

constexpr int kOutsideWrites = SanitizerScale::rounds(
    150, 50, "another program writes the document this often, against a save every few ms");

constexpr int kSameSizeEdits = SanitizerScale::rounds(
    200, 60, "another program edits a member in place, keeping the file's size");

struct Case {
    const char *name;
    OutsideWriterRace::Writer writer;
    bool withoutExchange;
    std::chrono::milliseconds heldUp { 0 };
    bool inBackground = false;
};

void expectNothingLost(const Case &test, unsigned seed)
{
    SCOPED_TRACE(test.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OutsideWriterRace::Options options;
    options.folder = dir.path();
    options.writer = test.writer;
    options.withoutExchange = test.withoutExchange;
    options.heldUp = test.heldUp;
    options.inBackground = test.inBackground;
    options.duration = std::chrono::milliseconds(1000);
    options.writes = kOutsideWrites;
    options.seed = seed;
    const OutsideWriterRace::Outcome outcome = OutsideWriterRace::run(options);
    EXPECT_EQ(outcome.lost, QStringList()) << outcome.lost.size() << " of " << outcome.writes;
    EXPECT_LE(outcome.copies, StateFile::kKeptCopies);
}

} // namespace

// Another program rewriting the document every few milliseconds while the store saves as
// often, on the disk's file system: every one of its writes is in the document or in a
// copy kept beside it, with the exchange and without, by a writer that renames its file
// over the document and by one that writes the file in place, with the store saving at
// once and on its own thread while the window goes on changing; and the copies stay few.
// tools/measure_outside_writes.sh runs the same for minutes.
TEST(OutsideWriterRace, NoOutsideWriteIsLostHoweverOftenBothSidesWrite)
{
    using OutsideWriterRace::Writer;
    const Case cases[] = {
        { "renamed over, exchanged", Writer::rename, false },
        { "renamed over, without the exchange", Writer::rename, true },
        { "written in place, exchanged", Writer::inPlace, false },
        { "written in place, without the exchange", Writer::inPlace, true },
        { "renamed over, saved in the background", Writer::rename, false, {}, true },
        { "written in place, saved in the background", Writer::inPlace, false, {}, true },
    };
    unsigned seed = 1;
    for (const Case &test : cases)
        expectNothingLost(test, seed++);
}

// The same with a writer held up between emptying the file and writing it, for longer
// than many saves take.
TEST(OutsideWriterRace, AWriterHeldUpAfterEmptyingTheFileLosesNothing)
{
    expectNothingLost(
        { "written in place, held up after emptying it", OutsideWriterRace::Writer::inPlace, false,
            std::chrono::milliseconds(40) },
        5);
}

// A writer that opens the file and reads it, then is held up for up to 2 s before it
// empties and writes it, while the store saves every 25 ms: the file it writes into left
// the document's place long before, and its write is still taken in.
TEST(OutsideWriterRace, AWriterHeldUpForSecondsWhileTheStoreSavesOftenLosesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OutsideWriterRace::Options options;
    options.folder = dir.path();
    options.writer = OutsideWriterRace::Writer::heldOpen;
    options.heldUp = std::chrono::milliseconds(2000);
    options.saveEvery = std::chrono::milliseconds(25);
    options.duration = std::chrono::milliseconds(1000);
    options.writes = 4;
    options.seed = 11;
    const OutsideWriterRace::Outcome outcome = OutsideWriterRace::run(options);
    EXPECT_EQ(outcome.lost, QStringList()) << outcome.lost.size() << " of " << outcome.writes;
    EXPECT_LE(outcome.copies, StateFile::kKeptCopies);
}

// Another program changing only the digits of a member Kelvo does not know, in place, so
// the file keeps its size, every few milliseconds while the store saves as often: none of
// its edits is undone, whether it writes over the file from its start or empties it
// first, and no copy is kept, as Kelvo never changes that member.
TEST(OutsideWriterRace, SameSizeEditsOfAMemberKelvoDoesNotKnowAreNeverUndone)
{
    using OutsideWriterRace::Writer;
    const std::pair<const char *, Writer> writers[] = {
        { "written over from its start", Writer::sameSize },
        { "emptied first", Writer::sameSizeTruncated },
    };
    unsigned seed = 21;
    for (const auto &[name, writer] : writers) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        OutsideWriterRace::Options options;
        options.folder = dir.path();
        options.writer = writer;
        options.duration = std::chrono::milliseconds(500);
        options.writes = kSameSizeEdits;
        options.seed = seed++;
        const OutsideWriterRace::Outcome outcome = OutsideWriterRace::run(options);
        EXPECT_EQ(outcome.lostEdits, 0) << "of " << outcome.writes;
        EXPECT_EQ(outcome.copies, 0);
    }
}
