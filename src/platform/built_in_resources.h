#pragma once

#include <QtGlobal>

// The resources built into the program (artwork, symbols, sounds) are bytes of the program
// file: a page read once stays in the resident set for the rest of the run, though what
// was made from it is cached elsewhere or let go.
namespace BuiltInResources
{

// Takes the read pages of every built-in resource out of the resident set. They stay in
// the system's file cache, and a later read maps them again from there: nothing is lost.
void letGo();

// Whether `size` bytes at `data` lie in a read-only, never-relocated segment of a loaded
// file, the only memory whose pages can be dropped and read again unchanged.
bool inReadOnlyFileImage(const void *data, qsizetype size);

} // namespace BuiltInResources
