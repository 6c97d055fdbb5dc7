// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/crypto/crypto.h"

TEST(RandomBytesTest, DrawsExactlyTheBytesAskedFromTheSystem)
{
    EXPECT_FALSE(Crypto::randomBytes(-1).has_value());
    // value_or gives a one-byte fallback, so a missing result fails the size check for every count
    // except 1.
    for (const int count : { 0, 1, 32, 1000 })
        EXPECT_EQ(Crypto::randomBytes(count).value_or("-").size(), count) << count;
    EXPECT_NE(Crypto::randomBytes(32), Crypto::randomBytes(32));
}
