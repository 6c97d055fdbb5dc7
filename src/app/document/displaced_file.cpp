// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/displaced_file.h"

namespace DisplacedFile
{

Stage next(Stage stage, Event event)
{
    if (stage == Stage::forgotten)
        return stage;
    switch (event) {
    case Event::readPartial:
        return stage == Stage::displaced ? Stage::awaited : stage;
    case Event::readWhole:
        return stage == Stage::displaced || stage == Stage::awaited ? Stage::takenIn : stage;
    case Event::documentWritten:
        return stage == Stage::takenIn ? Stage::safe : stage;
    case Event::writtenInto:
        // Whatever was judged of it is old: it is judged again.
        return Stage::displaced;
    case Event::quietForLong:
        // One still being written is what it is by now: judged as it stands. Only what is
        // safe elsewhere is let go.
        if (stage == Stage::awaited)
            return Stage::displaced;
        return stage == Stage::safe ? Stage::forgotten : stage;
    }
    return stage;
}

const char *name(Stage stage)
{
    switch (stage) {
    case Stage::displaced:
        return "displaced";
    case Stage::awaited:
        return "awaited";
    case Stage::takenIn:
        return "taken in";
    case Stage::safe:
        return "safe";
    case Stage::forgotten:
        break;
    }
    return "forgotten";
}

} // namespace DisplacedFile
