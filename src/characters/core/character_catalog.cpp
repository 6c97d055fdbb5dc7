#include "characters/core/character_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include "characters/core/image_header.h"
#include "characters/core/signed_payload.h"
#include "platform/crypto/crypto.h"
#include "platform/image_decoder.h"

namespace
{

// Thrown inside decode only, to leave the nested reading at the first bad value.
struct Malformed {
    QString sentence;
};

QJsonValue required(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        throw Malformed { JsonSentence::missing };
    return value;
}

QString string(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isString())
        throw Malformed { JsonSentence::malformed };
    return value.toString();
}

qint64 integer(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isDouble())
        throw Malformed { JsonSentence::malformed };
    const double number = value.toDouble();
    const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
    if (whole == std::numeric_limits<qint64>::min() || double(whole) != number)
        throw Malformed { JsonSentence::malformed };
    return whole;
}

QJsonObject object(const QJsonValue &value)
{
    if (!value.isObject())
        throw Malformed { JsonSentence::malformed };
    return value.toObject();
}

CharacterAsset asset(const QJsonObject &json)
{
    return CharacterAsset { string(json, "url"), string(json, "sha256"), integer(json, "bytes") };
}

LibraryCharacter character(const QJsonObject &json)
{
    LibraryCharacter result;
    result.id = string(json, "id");
    result.name = string(json, "name");
    result.version = integer(json, "version");
    const QJsonObject frames = object(required(json, "frames"));
    for (auto it = frames.begin(); it != frames.end(); ++it)
        result.frames.insert(it.key(), asset(object(it.value())));
    return result;
}

} // namespace

Result<CharacterCatalog> CharacterCatalog::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Failure::decoding(JsonSentence::malformed);
    try {
        const QJsonObject root = document.object();
        CharacterCatalog catalog;
        catalog.schema = integer(root, "schema");
        const QJsonValue characters = required(root, "characters");
        if (!characters.isArray())
            throw Malformed { JsonSentence::malformed };
        for (const QJsonValue &entry : characters.toArray())
            catalog.characters.append(character(object(entry)));
        return catalog;
    } catch (const Malformed &malformed) {
        return Failure::decoding(malformed.sentence);
    }
}

namespace CatalogRules
{

bool isReserved(const LibraryCharacter &character)
{
    return character.id == kBundledId || character.name.toLower() == QLatin1String("kelvo");
}

Result<void> checkCatalog(const CharacterCatalog &catalog)
{
    if (catalog.schema != 1 || catalog.characters.size() > kMaximumCharacters)
        return Failure::service(ServiceSentence::newerVersion);
    return {};
}

Result<void> checkEntry(const LibraryCharacter &character)
{
    static const QRegularExpression idPattern(QStringLiteral("^[a-f0-9]{24}\\z"));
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
    if (!url.isValid() || asset.bytes < 1 || asset.bytes > kMaximumAssetBytes)
        return Failure::service(ServiceSentence::invalidDownload);
    return {};
}

bool validAsset(const QByteArray &bytes, const CharacterAsset &asset, const ImageDecoder &decoder)
{
    if (bytes.size() != asset.bytes || bytes.size() > kMaximumAssetBytes)
        return false;
    if (QString::fromLatin1(Crypto::sha256(bytes).toHex()) != asset.sha256)
        return false;
    return validImage(bytes, decoder);
}

bool validImage(const QByteArray &bytes, const ImageDecoder &decoder)
{
    auto usable = [](qint64 width, qint64 height) {
        return width >= 512 && height >= 256 && width <= 4096 && height <= 4096 && width % 4 == 0
            && height % 2 == 0;
    };
    const std::optional<ImageHeader> header = ImageHeader::read(bytes);
    if (!header || !usable(header->width, header->height))
        return false;
    const std::optional<QSize> decoded = decoder.decodedSize(bytes, header->format);
    return decoded && decoded->width() == header->width && decoded->height() == header->height;
}

} // namespace CatalogRules
