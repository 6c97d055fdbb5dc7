// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <new>

// Memory for the few large buffers of reading a document: its bytes and its parse tree.
// Each is filled once right after it is made, and on a large document page faults are
// much of that work: the memory is asked for in huge pages where the system offers them.
namespace LargeMemory
{

// Null when there is no memory.
void *allocate(std::size_t bytes);
void release(void *memory);

// Makes the pages of a large buffer from elsewhere (a list about to be filled) ready
// in one go, in huge pages where the system offers them, instead of one fault per
// page as it is written. Only advice: where refused, the pages come as they are touched.
void prepare(void *memory, std::size_t bytes);

template <class T> class Allocator
{
public:
    using value_type = T;

    Allocator() = default;
    template <class U> Allocator(const Allocator<U> &) { }

    T *allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void *memory = LargeMemory::allocate(count * sizeof(T));
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T *>(memory);
    }
    void deallocate(T *memory, std::size_t) { LargeMemory::release(memory); }

    template <class U> bool operator==(const Allocator<U> &) const { return true; }
};

} // namespace LargeMemory
