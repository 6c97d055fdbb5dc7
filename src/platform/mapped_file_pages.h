#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// A page of a mapped file, once read, stays in the resident set for the rest of the run:
// the code and tables that drew the window, the fonts its text was shaped from, the
// artwork built into the program file. The system keeps the pages in its file cache
// either way; the question is only whether the program still holds them.
namespace MappedFilePages
{

struct Range {
    quintptr from = 0;
    quintptr to = 0;
    friend bool operator==(const Range &, const Range &) = default;
};

// The mappings in `smaps` (as /proc/PID/smaps lists them) whose pages can be dropped and
// read again unchanged: private and never writable, of a file still on disk, and holding
// no page of their own (one a write or a relocation copied), with something resident.
std::vector<Range> droppable(const QByteArray &smaps);

// Takes the droppable mappings' pages out of this process's resident set. They are read
// again from the file cache, or the file, when next touched.
void letGo();

} // namespace MappedFilePages
