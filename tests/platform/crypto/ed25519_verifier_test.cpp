// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>

#include "platform/crypto/ed25519_verifier.h"

namespace
{

// RFC 8032, section 7.1, test 1: the empty message.
const QByteArray publicKey
    = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const QByteArray signature
    = QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb88215"
                          "90a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");

// Flips the low bit of byte 20 of a copy. This gives a signature that a working check must reject,
// while the original stays unchanged because the argument is taken by value.
QByteArray tampered(QByteArray bytes)
{
    bytes[20] = char(bytes[20] ^ 0x01);
    return bytes;
}

} // namespace

TEST(Ed25519VerifierTest, SaysValidOnlyWhenTheLoadedLibraryChecksTheSignature)
{
    // Each case gives the library to load, the expected verdict, and a text the failure reason
    // must contain when no verdict can be given.
    const struct {
        const char *libraryFile;
        QByteArray signature;
        std::optional<bool> valid; // none: no check could be made
        const char *reasonNames;
    } cases[] = {
        { "libcrypto.so.3", signature, true, "" },
        { "libcrypto.so.3", tampered(signature), false, "" },
        { "libkelvo-absent-crypto.so.3", signature, std::nullopt, "libkelvo-absent-crypto.so.3" },
        // Loads, yet has none of the functions a check needs.
        { "libc.so.6", signature, std::nullopt, "EVP_PKEY_new_raw_public_key" },
    };
    for (const auto &c : cases) {
        // Each case gets its own verifier, so one library's loaded state cannot carry into the
        // next case.
        Ed25519Verifier verifier { QString::fromLatin1(c.libraryFile) };
        // Twice: the second answer comes from what the first load left.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Checks the empty message against the fixed key, as the test vector requires.
            const Result<bool> verdict = verifier.verify(publicKey, QByteArray(), c.signature);
            if (c.valid) {
                // ASSERT stops the case here, because the verdict is dereferenced only after it is
                // known to hold a value.
                ASSERT_TRUE(verdict.ok())
                    << c.libraryFile << ": " << qPrintable(verdict.failure().reason);
                EXPECT_EQ(*verdict, *c.valid) << c.libraryFile;
            } else {
                // A library that cannot be found, or that lacks a needed function, must fail
                // rather than answer false.
                ASSERT_FALSE(verdict.ok()) << c.libraryFile;
                EXPECT_TRUE(verdict.failure().reason.contains(QLatin1String(c.reasonNames)))
                    << qPrintable(verdict.failure().reason);
            }
        }
    }
}
