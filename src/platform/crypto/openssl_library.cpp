// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/crypto/openssl_library.h"

#include <QLibrary>

#include <openssl/crypto.h>

namespace OpenSslLibrary
{

bool load(QLibrary &library)
{
    library.setLoadHints(QLibrary::PreventUnloadHint);
    return library.load();
}

bool setUpWithoutExitCleanUp(QLibrary &library)
{
    const auto setUp
        = reinterpret_cast<decltype(&OPENSSL_init_crypto)>(library.resolve("OPENSSL_init_crypto"));
    // Only the first setup in a run decides whether OpenSSL cleans up at exit.
    return setUp && setUp(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
}

} // namespace OpenSslLibrary
