// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/character_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <limits>
#include <optional>

#include "characters/core/image_header.h"
#include "characters/core/signed_payload.h"
#include "platform/crypto/crypto.h"
#include "platform/image_decoder.h"

namespace
{

// Reads the nested values and keeps the first one that is wrong; after that every read
// gives an empty value, so the caller checks `failure` once at the end.
class Reader
{
public:
    // Holds the first error sentence only; later failures never replace it.
    std::optional<QString> failure;

    QJsonValue required(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        // A missing key and an explicit JSON null are both reported as "missing".
        if (value.isUndefined() || value.isNull())
            return fail(JsonSentence::missing, QJsonValue());
        return value;
    }

    QString string(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = required(object, key);
        // If an earlier read already failed, the call still goes through `fail`, which keeps the
        // earlier sentence and returns an empty string.
        if (failure || !value.isString())
            return fail(JsonSentence::malformed, QString());
        return value.toString();
    }

    qint64 integer(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = required(object, key);
        if (failure || !value.isDouble())
            return fail(JsonSentence::malformed, qint64(0));
        const double number = value.toDouble();
        // JSON numbers are doubles. `toInteger` gives the sentinel when the value is not a whole
        // number that fits `qint64`. For example, 3 passes, while 2.5 and 1e30 both fail. The
        // sentinel value itself is rejected too.
        const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
        if (whole == std::numeric_limits<qint64>::min() || double(whole) != number)
            return fail(JsonSentence::malformed, qint64(0));
        return whole;
    }

    QJsonObject object(const QJsonValue &value)
    {
        if (failure || !value.isObject())
            return fail(JsonSentence::malformed, QJsonObject());
        return value.toObject();
    }

    CharacterAsset asset(const QJsonObject &json)
    {
        return CharacterAsset { string(json, "url"), string(json, "sha256"),
            integer(json, "bytes") };
    }

    LibraryCharacter character(const QJsonObject &json)
    {
        LibraryCharacter result;
        result.id = string(json, "id");
        result.name = string(json, "name");
        result.version = integer(json, "version");
        // If "frames" is missing, `object` receives an undefined value and returns an empty
        // object. The loop then runs zero times, and the failure is already recorded.
        const QJsonObject frames = object(required(json, "frames"));
        // Frame names are not checked here; `checkEntry` requires exactly the three expected
        // names.
        for (auto it = frames.begin(); it != frames.end() && !failure; ++it)
            result.frames.insert(it.key(), asset(object(it.value())));
        return result;
    }

private:
    template <typename T> T fail(const QString &sentence, T empty)
    {
        if (!failure)
            failure = sentence;
        return empty;
    }
};

} // namespace

Result<CharacterCatalog> CharacterCatalog::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A syntax error or a non-object root gives the generic "malformed" sentence.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Failure::decoding(JsonSentence::malformed);
    Reader reader;
    const QJsonObject root = document.object();
    CharacterCatalog catalog;
    // Any whole-number schema is accepted here; `checkCatalog` or `loadCache` decides whether it
    // is 1.
    catalog.schema = reader.integer(root, "schema");
    const QJsonValue characters = reader.required(root, "characters");
    if (reader.failure)
        return Failure::decoding(*reader.failure);
    if (!characters.isArray())
        return Failure::decoding(JsonSentence::malformed);
    // Reading stops at the first bad entry. The whole catalogue is then rejected; no partial list
    // is returned.
    for (const QJsonValue &entry : characters.toArray()) {
        catalog.characters.append(reader.character(reader.object(entry)));
        if (reader.failure)
            return Failure::decoding(*reader.failure);
    }
    return catalog;
}

namespace CatalogRules
{

bool isReserved(const LibraryCharacter &character)
{
    // The name is compared case-insensitively, so "KELVO" is reserved under any id.
    return character.id == kBundledId || character.name.toLower() == QLatin1String("kelvo");
}

Result<void> checkCatalog(const CharacterCatalog &catalog)
{
    // Both limits give the same "newer version" sentence. 200 characters pass; 201 fail.
    if (catalog.schema != 1 || catalog.characters.size() > kMaximumCharacters)
        return Failure::service(ServiceSentence::newerVersion);
    return {};
}

Result<void> checkEntry(const LibraryCharacter &character)
{
    // `\z` anchors at the very end, so an id with a trailing newline does not match, as it could
    // with `$`.
    static const QRegularExpression idPattern(QStringLiteral("^[a-f0-9]{24}\\z"));
    // `QMap` keys come out sorted, so the expected names are sorted to match: "blink", "forward",
    // "glance". A missing or extra frame makes the lists differ.
    const QStringList keys = character.frames.keys();
    QStringList expected = kFrameNames;
    expected.sort();
    if (!idPattern.match(character.id).hasMatch() || keys != expected || character.version < 1)
        return Failure::service(ServiceSentence::unsupportedPack);
    return {};
}

Result<void> checkDownload(const CharacterAsset &asset)
{
    const QUrl url(asset.url, QUrl::StrictMode);
    // The size must be in 1…20,971,520 bytes (20 MiB). The address is only parsed here; its scheme
    // is not tested.
    if (!url.isValid() || asset.bytes < 1 || asset.bytes > kMaximumAssetBytes)
        return Failure::service(ServiceSentence::invalidDownload);
    return {};
}

bool validAsset(const QByteArray &bytes, const CharacterAsset &asset, const ImageDecoder &decoder)
{
    // The byte count must equal the declared size exactly, not just stay under it.
    if (bytes.size() != asset.bytes || bytes.size() > kMaximumAssetBytes)
        return false;
    // `toHex` gives lowercase digits compared exactly, so a catalogue digest written in uppercase
    // never matches.
    if (QString::fromLatin1(Crypto::sha256(bytes).toHex()) != asset.sha256)
        return false;
    return validImage(bytes, decoder);
}

bool validImage(const QByteArray &bytes, const ImageDecoder &decoder)
{
    auto usable = [](qint64 width, qint64 height) {
        // The width and height must divide into whole 4 x 2 cells. For example, 1024 x 512 gives
        // 256 x 256 cells, while 1022 x 512 is rejected.
        return width >= 512 && height >= 256 && width <= 4096 && height <= 4096 && width % 4 == 0
            && height % 2 == 0;
    };
    // Only the header is parsed first, so an oversized or oddly shaped image is rejected before
    // any full decode.
    const std::optional<ImageHeader> header = ImageHeader::read(bytes);
    if (!header || !usable(header->width, header->height))
        return false;
    const std::optional<QSize> decoded = decoder.decodedSize(bytes, header->format);
    // The decoder must agree with the header exactly, so a header that lies about the size fails.
    return decoded && decoded->width() == header->width && decoded->height() == header->height;
}

} // namespace CatalogRules
