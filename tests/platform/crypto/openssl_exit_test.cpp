// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/crypto/crypto.h"

namespace
{

decltype(&OPENSSL_init_crypto) openSslSetup()
{
    void *library = dlopen("libcrypto.so.3", RTLD_NOW);
    return library
        ? reinterpret_cast<decltype(&OPENSSL_init_crypto)>(dlsym(library, "OPENSSL_init_crypto"))
        : nullptr;
}

// Registered before OpenSSL's own handler, so it runs after it: a cleaned-up OpenSSL
// refuses every setup.
void reportWhetherOpenSslCleanedUp()
{
    _exit(openSslSetup()(0, nullptr) == 1 ? 0 : 3);
}

} // namespace

// At exit OpenSSL's clean-up frees the state of every thread that used it, and a network
// thread that is still ending then frees its own again. Opened for TLS first, OpenSSL keeps
// out of exit however it is set up after (as Qt's TLS backend does).
TEST(OpenSslExitTest, OnceOpenedForTlsItDoesNotCleanUpAtExit)
{
    ASSERT_NE(openSslSetup(), nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool opened : { true, false }) {
        EXPECT_EXIT(
            {
                std::atexit(reportWhetherOpenSslCleanedUp);
                if (opened)
                    Crypto::prepareForTls();
                openSslSetup()(
                    OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
                std::exit(0);
            },
            testing::ExitedWithCode(opened ? 0 : 3), "")
            << "opened for TLS first: " << opened;
    }
}
