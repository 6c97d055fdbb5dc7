// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of a character service reply: the signed envelope is refused or
// read, its signature never checks out against a key that did not sign it, and a
// catalogue decodes cleanly or fails with a sentence before the sync rules judge it.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "characters/core/character_catalog.h"
#include "characters/core/signed_payload.h"
#include "fuzz_main_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const Result<SignedPayload> envelope = SignedPayload::decode(bytes);
    if (envelope.ok()) {
        // A key nobody holds the private half of: nothing may pass.
        static const QString key = QStringLiteral("O2onvM62pC1io6jQKm8Nc2UyFXcd4kOmOsBIoYtZ2ik=");
        const Result<QByteArray> content = PayloadSecurity::verifiedContent(envelope.value(), key);
        FUZZ_CHECK(!content.ok());
        PayloadSecurity::strictBase64(envelope.value().payload);
    } else {
        FUZZ_CHECK(!envelope.failure().reason.isEmpty());
    }

    const Result<CharacterCatalog> catalog = CharacterCatalog::decode(bytes);
    if (!catalog.ok()) {
        FUZZ_CHECK(!catalog.failure().reason.isEmpty());
        return 0;
    }
    // Any answer will do: what is looked for is a crash or a hang on the way to it.
    (void)CatalogRules::checkCatalog(catalog.value());
    for (const LibraryCharacter &character : catalog.value().characters) {
        CatalogRules::isReserved(character);
        const bool accepted = CatalogRules::checkEntry(character).ok();
        FUZZ_CHECK(!accepted || character.frames.size() == 3);
        for (const CharacterAsset &asset : character.frames) {
            const bool downloadable = CatalogRules::checkDownload(asset).ok();
            FUZZ_CHECK(!downloadable
                || (asset.bytes >= 1 && asset.bytes <= CatalogRules::kMaximumAssetBytes));
        }
    }
    return 0;
}
