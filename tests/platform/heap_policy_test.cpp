// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/heap_policy.h"
#include "support/sanitizer_scale.h"

namespace
{

// The process's resident anonymous memory, in KiB.
long anonymousKiB()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    const std::string key = "Anonymous:";
    for (std::string line; std::getline(rollup, line);) {
        if (line.starts_with(key))
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

} // namespace

// A save's work runs on a thread that has ended by the time the call returns, so what that
// thread kept in its own cache of freed blocks is back in the heap before the trim.
TEST(HeapPolicy, RunThenTrimRunsTheWorkOnAThreadThatHasEnded)
{
    std::thread::id worker;
    int result = 0;
    HeapPolicy::runThenTrim(HeapPolicy::Lever::trimAfterSave, [&] {
        worker = std::this_thread::get_id();
        result = 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_NE(worker, std::this_thread::get_id());
}

// Small blocks freed below one still held stay with the process until the trim, which hands
// their pages back by the time the trim is waited for.
TEST(HeapPolicy, TheTrimHandsBackTheFreedPagesBelowABlockStillHeld)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is not glibc's";
#else
    if (SanitizerScale::kUnderSanitizer)
        GTEST_SKIP() << "the sanitizer's heap is not glibc's";
    constexpr std::size_t kBlocks = 160000; // 100-byte blocks: about 16 MiB with their heads
    std::vector<void *> blocks(kBlocks);
    for (void *&block : blocks) {
        block = std::malloc(100);
        static_cast<char *>(block)[0] = 1;
    }
    void *held = std::malloc(100); // above them: the heap's top cannot shrink past it
    for (void *block : blocks)
        std::free(block);
    const long freed = anonymousKiB();
    {
        HeapPolicy::Trim trim;
        trim.start(HeapPolicy::Lever::trimAtClose);
    } // waited for here
    const long trimmed = anonymousKiB();
    std::free(held);
    ASSERT_GT(freed, 0);
    EXPECT_LT(trimmed, freed - 8 * 1024) << "freed " << freed << " KiB, trimmed " << trimmed;
#endif
}
