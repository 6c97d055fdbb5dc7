#include "model/large_memory.h"

#include <cstdlib>

#include <sys/mman.h>

namespace LargeMemory
{

namespace
{
constexpr std::size_t kHugePage = std::size_t(2) << 20;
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

} // namespace LargeMemory
