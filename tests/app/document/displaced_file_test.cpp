// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/document/displaced_file.h"

// Every stage a displaced file goes through, under every event: a file is let go only once
// what it holds is safe elsewhere and it has been quiet, and a write into it at any stage
// but the last has it judged again.
TEST(DisplacedFile, EachStageMovesOnOnlyByTheEventsThatConcernIt)
{
    using DisplacedFile::Event;
    using DisplacedFile::Stage;
    struct Row {
        Stage from;
        Stage readPartial, readWhole, documentWritten, writtenInto, quietForLong;
    };
    const Row rows[] = {
        { Stage::displaced, Stage::awaited, Stage::takenIn, Stage::displaced, Stage::displaced,
            Stage::displaced },
        { Stage::awaited, Stage::awaited, Stage::takenIn, Stage::awaited, Stage::displaced,
            Stage::displaced },
        { Stage::takenIn, Stage::takenIn, Stage::takenIn, Stage::safe, Stage::displaced,
            Stage::takenIn },
        { Stage::safe, Stage::safe, Stage::safe, Stage::safe, Stage::displaced, Stage::forgotten },
        { Stage::forgotten, Stage::forgotten, Stage::forgotten, Stage::forgotten, Stage::forgotten,
            Stage::forgotten },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(DisplacedFile::name(row.from));
        EXPECT_EQ(DisplacedFile::next(row.from, Event::readPartial), row.readPartial);
        EXPECT_EQ(DisplacedFile::next(row.from, Event::readWhole), row.readWhole);
        EXPECT_EQ(DisplacedFile::next(row.from, Event::documentWritten), row.documentWritten);
        EXPECT_EQ(DisplacedFile::next(row.from, Event::writtenInto), row.writtenInto);
        EXPECT_EQ(DisplacedFile::next(row.from, Event::quietForLong), row.quietForLong);
    }
}
