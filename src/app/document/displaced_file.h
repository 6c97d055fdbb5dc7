// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The life of a file a save displaced from the document's place (or one an earlier run
// left under a hidden name): another program that opened it before may still write into
// it, so it is watched, and its hidden name kept, until what it holds is safe elsewhere
// and it has been quiet for long.
namespace DisplacedFile
{

enum class Stage {
    displaced, // just moved aside, not judged yet
    awaited, // empty or not a whole document: its writer is yet to finish
    takenIn, // what it holds is in the document about to be written (or a copy kept)
    safe, // that document is written: kept for a while for a late write, then let go
    forgotten, // let go: its hidden name is gone and it is no longer watched
};

enum class Event {
    readPartial, // read as empty, or as the start of a document
    readWhole, // read whole and taken in (or kept aside)
    documentWritten, // a document that holds what it was taken in with is on disk
    writtenInto, // its stamp changed since it was last judged
    quietForLong, // unchanged for `DocumentFile::kQuietFor`
};

// The stage after `event`; a stage the event does not concern stays as it is.
Stage next(Stage stage, Event event);

const char *name(Stage stage);

} // namespace DisplacedFile
