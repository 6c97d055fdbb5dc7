// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <thread>

// How Kelvo keeps its heap small while it lives closed most of the day: every lever that is
// there for the heap's sake, each with what it saves, in one place. The figures are the
// program's anonymous memory in MiB (tools/measure_memory.sh --heap-off, medians of three
// runs), with the lever against without it: closed after Today / closed after
// every page, with no document unless said.
//
// For measuring, KELVO_HEAP_OFF turns levers off by name, comma-separated
// ("trimAtClose,todayKept"); it is read once, as the program starts. Where the C library
// is not glibc, the levers that are glibc's do nothing.
//
// Measured and left out: listing Malayalam's fallback fonts as the window is built, so
// that their blocks lie among the window's (with it 5.3 / 6.0, without 5.1 / 6.3, medians
// of six: what it saved after every page it cost after Today, and the window's first
// build paid for it in time).
namespace HeapPolicy
{

enum class Lever {
    // glibc's mmap threshold fixed at 128 KiB: blocks that large (the document read and
    // decoded, the visit history, decoded pictures, a save's encoding) are mapped on their
    // own and go back to the system as they are freed. Left to itself, glibc raises the
    // bound to the largest block freed so far, so later ones land in the heap, where the
    // small blocks around them hold their pages for the rest of the run.
    // A year's document, after an hour of a visit a minute: 6.3 against 7.4; closed after
    // Today 6.1 either way.
    mmapThreshold,
    // A save's thread ends, then the heap's free pages go back: its encoding and merge
    // free many megabytes, in its arena and the window's. The trim comes after the thread
    // ends, as a thread's cache of freed blocks goes back to the heap only then. Only a
    // document saved in the background has such a thread: a year's, after an hour of a
    // visit a minute, 6.3 against 6.6.
    trimAfterSave,
    // The window closed, the heap's free pages go back: what the pages, their pictures and
    // the fonts held. Done on a thread of its own, so no frame waits on it: the biggest
    // lever, 5.1 / 6.3 against 6.6 / 12.3.
    trimAtClose,
    // Qt's font engines let go at close, with every glyph they drew and their shaping
    // tables: small blocks, more after every page. A font still held by a widget loads its
    // engine again when next measured or drawn. 5.1 / 6.3 against 6.2 / 8.7.
    fontsAtClose,
    // Today is built once and kept while other pages are built on each visit: the window
    // opens on it and comes back to it most, and its blocks stay where the window's first
    // build put them instead of landing in the holes the other pages leave. 5.1 / 6.3
    // against 5.1 / 6.5.
    todayKept,
};

// Whether `lever` is on: every lever is, unless KELVO_HEAP_OFF names it.
bool on(Lever lever);

// The levers set once, at the start of main, before anything is allocated.
void atStart();

// Runs `work` on a thread of its own and, once that thread has ended, hands the heap's
// free pages back if `lever` is on; with it off, runs `work` here and trims nothing.
// Blocks the calling thread (a worker's) until both are done.
void runThenTrim(Lever lever, const std::function<void()> &work);

// Hands the heap's free pages back after a large release, off the calling thread.
class Trim
{
public:
    Trim() = default;
    Trim(const Trim &) = delete;
    Trim &operator=(const Trim &) = delete;
    // Waits for a trim under way (tens of milliseconds at most).
    ~Trim();

    // With `lever` on, empties the calling thread's cache of freed blocks into the heap,
    // then trims on a thread of its own. A trim still under way makes this one nothing: it
    // is about to return the same pages.
    void start(Lever lever);

private:
    std::thread m_thread;
    std::atomic<bool> m_running = false;
};

} // namespace HeapPolicy
