// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "characters/core/service_sentence.h"

class ImageDecoder;

// The character service's catalogue: what it offers and the exact bytes of every frame.
struct CharacterAsset {
    QString url;
    QString sha256; // 64 lowercase hexadecimal digits
    qint64 bytes = 0;

    bool operator==(const CharacterAsset &) const = default;
};

struct LibraryCharacter {
    QString id; // 24 lowercase hexadecimal digits; also the cache folder's name
    QString name;
    qint64 version = 0;
    QMap<QString, CharacterAsset> frames; // "forward", "blink", "glance"

    bool operator==(const LibraryCharacter &) const = default;
};

struct CharacterCatalog {
    qint64 schema = 0;
    QList<LibraryCharacter> characters;

    // Every key required, every value of its JSON type; other keys are ignored.
    static Result<CharacterCatalog> decode(const QByteArray &json);
};

namespace CatalogRules
{

inline constexpr qsizetype kMaximumCharacters = 200;
inline constexpr qint64 kMaximumAssetBytes = 20'971'520;
inline const QStringList kFrameNames { QStringLiteral("forward"), QStringLiteral("blink"),
    QStringLiteral("glance") };
inline const QString kBundledId = QStringLiteral("bundled");

// Entries standing for the built-in companion: skipped wherever the catalogue is read.
bool isReserved(const LibraryCharacter &character);

// What a sync accepts: schema 1 and at most 200 characters.
Result<void> checkCatalog(const CharacterCatalog &catalog);
// The id's form, exactly the three frames, a version of 1 or more.
Result<void> checkEntry(const LibraryCharacter &character);
// Before a download: an address that parses and a size in 1...20 MiB.
Result<void> checkDownload(const CharacterAsset &asset);

// Bytes of one frame: the exact size, the digest, and a sheet image of usable size.
bool validAsset(const QByteArray &bytes, const CharacterAsset &asset, const ImageDecoder &decoder);
// A PNG, JPEG, GIF, BMP or TIFF from 512 x 256 to 4096 x 4096 pixels, width a multiple
// of 4 and height even; the header's size is tested before anything is decoded.
bool validImage(const QByteArray &bytes, const ImageDecoder &decoder);

} // namespace CatalogRules
