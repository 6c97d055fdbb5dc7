#include "platform/heap_trim.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc

#ifdef __GLIBC__
#include <malloc.h>

#include <system_error>
#include <thread>
#include <vector>
#endif

namespace HeapTrim
{

void returnFreePages()
{
#ifdef __GLIBC__
    // glibc keeps the last blocks of each small size a thread freed (by default 7 of each
    // size up to 1,032 bytes) in a cache of that thread's own, outside the heap's free
    // lists, so malloc_trim neither sees them nor returns the pages they lie on. After a
    // large release those blocks are strewn over pages that are otherwise free. Allocating
    // blocks of each size takes them out of the cache first; a thread that frees them and
    // ends hands its whole cache back to the heap, and the trim then returns those pages.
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
    const auto freeTaken = [&taken] {
        for (void *block : taken)
            std::free(block);
    };
    try {
        std::thread(freeTaken).join();
    } catch (const std::system_error &) {
        freeTaken(); // no thread to spare: into this one's cache, as before
    }
    malloc_trim(0);
#endif
}

} // namespace HeapTrim
