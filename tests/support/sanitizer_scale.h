// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rounds for a test whose cost is repetition: a race tried many times, a process killed at
// many moments, a long table of widget cases. Under AddressSanitizer every round costs
// ten to twenty times as much, so such a test runs fewer rounds there and its full count
// in the plain build, which runs every test too. The sanitizer's count is still enough to
// find what the test last found. tools/test.sh lists every use with its reason, so name
// the count once, as a constant:
//
//     constexpr int kRuns = SanitizerScale::rounds(30, 10, "each run starts and kills a child");
namespace SanitizerScale
{

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_SANITIZER_SCALE_ASAN 1
#endif
#endif
#if defined(KELVO_SANITIZER_SCALE_ASAN) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#undef KELVO_SANITIZER_SCALE_ASAN

// `full` in the plain build, `scaled` under the sanitizer; `why` says what repeats (the
// test command prints it).
consteval int rounds(int full, int scaled, [[maybe_unused]] const char *why)
{
    return kUnderSanitizer ? scaled : full;
}

} // namespace SanitizerScale
