// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace LargeMemory
{

namespace
{
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::uintptr_t kPage = 4096;
// Linux 5.14's "fault in these pages for writing", not yet in every libc's headers.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif
} // namespace

void *allocate(std::size_t bytes)
{
    if (bytes < kHugePage)
        return std::malloc(bytes == 0 ? 1 : bytes);
    if (bytes > std::size_t(-1) - kHugePage)
        return nullptr;
    // Huge pages back only whole, aligned 2 MiB ranges.
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, size);
#ifdef MADV_HUGEPAGE
    if (memory)
        madvise(memory, size, MADV_HUGEPAGE); // only advice: without it, ordinary pages
#endif
    return memory;
}

void release(void *memory)
{
    std::free(memory);
}

void prepare(void *memory, std::size_t bytes)
{
    if (!memory || bytes < kHugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    if (start > std::uintptr_t(-1) - bytes)
        return;
    const std::uintptr_t end = start + bytes;
#ifdef MADV_HUGEPAGE
    // Huge pages back only whole, aligned 2 MiB ranges inside the buffer.
    const std::uintptr_t hugeStart = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t hugeEnd = end / kHugePage * kHugePage;
    if (hugeEnd > hugeStart)
        madvise(reinterpret_cast<void *>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
#endif
    // The whole pages inside; the partial ones at the ends fault as usual. Older kernels
    // refuse the request, and the pages then fault as they are written.
    const std::uintptr_t pageStart = (start + kPage - 1) / kPage * kPage;
    const std::uintptr_t pageEnd = end / kPage * kPage;
    if (pageEnd > pageStart)
        madvise(reinterpret_cast<void *>(pageStart), pageEnd - pageStart, kPopulateWrite);
}

} // namespace LargeMemory
