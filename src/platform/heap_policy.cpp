// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heap_policy.h"

#include <array>
#include <cstdlib> // defines __GLIBC__ where it is glibc
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace HeapPolicy
{

namespace
{

constexpr std::array<std::pair<std::string_view, Lever>, 5> kNames { {
    { "mmapThreshold", Lever::mmapThreshold },
    { "trimAfterSave", Lever::trimAfterSave },
    { "trimAtClose", Lever::trimAtClose },
    { "fontsAtClose", Lever::fontsAtClose },
    { "todayKept", Lever::todayKept },
} };

unsigned bit(Lever lever)
{
    return 1u << static_cast<unsigned>(lever);
}

unsigned offFromEnvironment()
{
    const char *variable = std::getenv("KELVO_HEAP_OFF");
    if (!variable)
        return 0;
    unsigned off = 0;
    std::string_view rest(variable);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        for (const auto &[known, lever] : kNames) {
            if (name == known)
                off |= bit(lever);
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return off;
}

// Read once, as the program starts, and never changed: a switch for measuring.
const unsigned kOff = offFromEnvironment();

void trimHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Runs `work` on a thread that ends before this returns, so that the blocks it freed into
// its own cache are back in the heap; here when no thread can be had.
void onEndedThread(const std::function<void()> &work)
{
    try {
        std::thread(work).join();
    } catch (const std::system_error &) {
        work();
    }
}

} // namespace

bool on(Lever lever)
{
    return (kOff & bit(lever)) == 0;
}

void atStart()
{
#ifdef __GLIBC__
    if (on(Lever::mmapThreshold))
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void runThenTrim(Lever lever, const std::function<void()> &work)
{
    if (!on(lever)) {
        work();
        return;
    }
    onEndedThread(work);
    trimHeap();
}

Trim::~Trim()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Trim::start(Lever lever)
{
    if (!on(lever) || m_running)
        return;
    if (m_thread.joinable())
        m_thread.join(); // ended already
#ifdef __GLIBC__
    // glibc keeps the last blocks of each small size a thread freed (by default 7 of each
    // size up to 1,032 bytes) in a cache of that thread's own, outside the heap's free
    // lists, so malloc_trim neither sees them nor returns the pages they lie on. After a
    // large release those blocks are strewn over pages that are otherwise free. Allocating
    // blocks of each size here takes them out of this thread's cache; a thread that frees
    // them and ends hands its whole cache back to the heap, and the trim then returns
    // those pages.
    constexpr std::size_t kSmallest = 24;
    constexpr std::size_t kLargest = 1032;
    constexpr std::size_t kStep = 16;
    constexpr std::size_t kEachSize = 16; // the cache holds 7 of a size unless tuned higher
    std::vector<void *> taken;
    taken.reserve(((kLargest - kSmallest) / kStep + 1) * kEachSize);
    for (std::size_t size = kSmallest; size <= kLargest; size += kStep) {
        for (std::size_t i = 0; i < kEachSize; ++i)
            taken.push_back(std::malloc(size));
    }
#else
    std::vector<void *> taken;
#endif
    // malloc_trim walks every free block of every arena (0.3 ms after Today, 1.7 ms after
    // every page, measured at close; several times that on a busy machine): off the
    // calling thread, a frame on screen waits for it only where it needs a block the
    // thread's own cache does not hold while the trim holds its arena.
    const auto blocks = std::make_shared<std::vector<void *>>(std::move(taken));
    const auto trim = [this, blocks] {
        onEndedThread([&blocks] {
            for (void *block : *blocks)
                std::free(block);
        });
        trimHeap();
        m_running = false;
    };
    m_running = true;
    try {
        m_thread = std::thread(trim);
    } catch (const std::system_error &) {
        trim(); // no thread to spare: here, as before
    }
}

} // namespace HeapPolicy
