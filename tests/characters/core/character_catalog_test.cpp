// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "character_service_fixture.h"
#include "characters/core/character_catalog.h"
#include "characters/core/image_header.h"

using namespace CatalogRules;

namespace
{

// Builds a library entry whose frames point at placeholder URLs with an empty digest and a size of
// one byte. With the default frame list and a valid id the entry passes checkEntry, as the first
// case below relies on; tests pass another list to break the frame rule.
LibraryCharacter entry(const QString &id, const QString &name = "Pim", qint64 version = 1,
    const QStringList &frames = kFrameNames)
{
    // The frame map starts empty in the brace initializer and is filled by the loop.
    LibraryCharacter character { id, name, version, {} };
    for (const QString &frame : frames)
        character.frames.insert(frame, CharacterAsset { "https://a.example/" + frame, "", 1 });
    return character;
}

// Describes `bytes` exactly, giving their lowercase hex SHA-256 and their length, so validAsset
// should accept them; tests then change one field to prove each part is checked.
CharacterAsset describing(const QByteArray &bytes)
{
    return CharacterAsset { "https://a.example/f.png", QString::fromLatin1(sha256Hex(bytes)),
        bytes.size() };
}

// A PNG header announcing `width` x `height` with a tiny, valid-looking body.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Starts from a real 512 x 256 PNG so that everything except the two size fields stays well
    // formed.
    QByteArray bytes = sheetImage(512, 256, Qt::red);
    // PNG stores width and height as big-endian 32-bit values at byte offsets 16 and 20. Each pass
    // writes one byte, most significant first; 65536 = 0x00010000 becomes the bytes 00 01 00 00.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

} // namespace

// The unknown keys "extra" and "more" are tolerated. Decoding checks that each required field is
// present and has the right JSON type.
TEST(CharacterCatalogTest, DecodesOnlyTheExactShape)
{
    const QByteArray good = R"({"schema": 1, "extra": true, "characters": [
        {"id": "0123456789abcdef01234567", "name": "Pim", "version": 2, "more": null,
         "frames": {"forward": {"url": "https://a.example/f", "sha256": "ab", "bytes": 7}}}]})";
    const auto catalog = CharacterCatalog::decode(good);
    ASSERT_TRUE(catalog.ok());
    ASSERT_EQ(catalog.value().characters.size(), 1);
    EXPECT_EQ(catalog.value().characters[0].version, 2);
    EXPECT_EQ(catalog.value().characters[0].frames.value("forward").bytes, 7);

    // Each document lacks a required field or gives one the wrong JSON type: missing, null, string
    // or fractional schema, characters as an object, an entry without frames, an asset without
    // bytes, a numeric id, a null entry, or a top-level array.
    const char *refused[] = {
        R"({"characters": []})",
        R"({"schema": null, "characters": []})",
        R"({"schema": "1", "characters": []})",
        R"({"schema": 1.5, "characters": []})",
        R"({"schema": 1, "characters": {}})",
        R"({"schema": 1, "characters": [{"id": "x", "name": "n", "version": 1}]})",
        R"({"schema": 1, "characters": [{"id": "x", "name": "n", "version": 1,
            "frames": {"forward": {"url": "u", "sha256": "s"}}}]})",
        R"({"schema": 1, "characters": [{"id": 5, "name": "n", "version": 1, "frames": {}}]})",
        R"({"schema": 1, "characters": [null]})",
        "[]",
    };
    for (const char *json : refused) {
        const auto result = CharacterCatalog::decode(json);
        ASSERT_FALSE(result.ok()) << json;
        // Every refusal must be reported as a Decoding failure, not some other kind.
        EXPECT_EQ(result.failure().kind, Failure::Kind::Decoding) << json;
    }
}

TEST(CharacterCatalogTest, AcceptsSchemaOneWithAtMost200Characters)
{
    CharacterCatalog catalog { 1, {} };
    // Ids are the loop index padded with zeros to 24 characters, so index 7 becomes twenty-three
    // zeros followed by 7.
    for (int i = 0; i < 200; ++i)
        catalog.characters.append(entry(QStringLiteral("%1").arg(i, 24, 10, QLatin1Char('0'))));
    EXPECT_TRUE(checkCatalog(catalog).ok());
    // A reserved entry still counts toward the size limit: entry 201 tips the catalogue over and
    // gets the same sentence as an unknown schema.
    catalog.characters.append(entry("bundled"));
    ASSERT_FALSE(checkCatalog(catalog).ok());
    EXPECT_EQ(checkCatalog(catalog).failure().reason,
        "This character library needs a newer version of Kelvo.");
    // Only schema 1 passes; both of its neighbours are refused.
    EXPECT_FALSE(checkCatalog(CharacterCatalog { 2, {} }).ok());
    EXPECT_FALSE(checkCatalog(CharacterCatalog { 0, {} }).ok());
}

TEST(CharacterCatalogTest, SkipsReservedEntriesAndChecksTheOthers)
{
    // An entry is reserved by the id "bundled", or by the companion's name in any letter case,
    // whatever its version or frames.
    EXPECT_TRUE(isReserved(entry("bundled", "Anything", 0, {})));
    EXPECT_TRUE(isReserved(entry("not even hex", "KeLvO", -3, { "forward" })));
    // The name match is exact apart from case, so a leading space defeats it. The word "bundled"
    // reserves an entry only as an id, not as a name.
    EXPECT_FALSE(isReserved(entry("0123456789abcdef01234567", " kelvo")));
    EXPECT_FALSE(isReserved(entry("0123456789abcdef01234567", "Bundled")));

    const QString id = "0123456789abcdef01234567";
    // The accepted id is exactly 24 lowercase hex characters. Uppercase letters, 23 or 25
    // characters, a non-hex letter or a trailing newline are refused. Versions must be positive,
    // and the frame set must match the default names exactly, with case-sensitive names and none
    // missing or extra.
    const struct {
        LibraryCharacter character;
        bool accepted;
    } cases[] = {
        { entry(id), true },
        { entry("0123456789ABCDEF01234567"), false },
        { entry("0123456789abcdef0123456"), false },
        { entry("0123456789abcdef012345678"), false },
        { entry("0123456789abcdef0123456g"), false },
        { entry("0123456789abcdef0123456\n"), false },
        { entry(id, "Pim", 0), false },
        { entry(id, "Pim", -1), false },
        { entry(id, "Pim", 1, { "forward", "blink" }), false },
        { entry(id, "Pim", 1, { "forward", "blink", "glance", "wave" }), false },
        { entry(id, "Pim", 1, { "forward", "blink", "Glance" }), false },
    };
    for (const auto &c : cases) {
        const auto refused = checkEntry(c.character);
        EXPECT_EQ(refused.ok(), c.accepted)
            << c.character.id.toStdString() << " v" << c.character.version;
        if (!refused.ok()) {
            // All these rules share one refusal sentence, whichever rule failed.
            EXPECT_EQ(refused.failure().reason, "Unsupported character pack.");
        }
    }
}

TEST(CharacterCatalogTest, ChecksEveryDownloadBeforeItStarts)
{
    // Declared sizes from 1 to 20,971,520 bytes (20 × 1024 × 1024) pass, bounds included. Zero,
    // negative or larger sizes fail, as do an unparsable or empty URL. An empty digest is not
    // refused at this stage.
    const struct {
        CharacterAsset asset;
        bool accepted;
    } cases[] = {
        { { "https://a.example/f.png", "", 1 }, true },
        { { "https://a.example/f.png", "", 20'971'520 }, true },
        { { "https://a.example/f.png", "", 0 }, false },
        { { "https://a.example/f.png", "", 20'971'521 }, false },
        { { "https://a.example/f.png", "", -5 }, false },
        { { "https://a exa mple/f.png", "", 10 }, false },
        { { "", "", 10 }, false },
    };
    for (const auto &c : cases) {
        const auto refused = checkDownload(c.asset);
        EXPECT_EQ(refused.ok(), c.accepted) << c.asset.url.toStdString() << " " << c.asset.bytes;
        if (!refused.ok()) {
            EXPECT_EQ(refused.failure().reason, "Invalid character download.");
        }
    }
}

TEST(CharacterCatalogTest, VerifiesSizeDigestAndImageOfAFrame)
{
    // A real PNG, described by its own digest and size, has to pass.
    const QByteArray frame = sheetImage(512, 256, Qt::blue);
    const CharacterAsset asset = describing(frame);
    EXPECT_TRUE(validAsset(frame, asset, testDecoder()));

    // Sizes one byte over or under, and the digest in uppercase hex, all fail: both comparisons
    // are exact and case-sensitive.
    CharacterAsset oneMore = asset;
    oneMore.bytes += 1;
    CharacterAsset oneLess = asset;
    oneLess.bytes -= 1;
    CharacterAsset upper = asset;
    upper.sha256 = upper.sha256.toUpper();
    EXPECT_FALSE(validAsset(frame, oneMore, testDecoder()));
    EXPECT_FALSE(validAsset(frame, oneLess, testDecoder()));
    EXPECT_FALSE(validAsset(frame, upper, testDecoder()));
    // Flipping one bit 20 bytes from the end keeps the size but changes the digest.
    QByteArray altered = frame;
    altered[altered.size() - 20] = altered[altered.size() - 20] ^ 0x10;
    EXPECT_FALSE(validAsset(altered, asset, testDecoder()));
    // Text with a correct description still fails, since the bytes must also decode as an image.
    const QByteArray text = "this is not an image at all";
    EXPECT_FALSE(validAsset(text, describing(text), testDecoder()));
}

TEST(CharacterCatalogTest, AcceptsOnlySheetsOfUsableSizeInTheFiveFormats)
{
    // The edge cases show a minimum of 512 x 256 and a width above 4096 being refused. 514 x 512
    // and 512 x 257 are refused too, although they lie inside those bounds, so the check
    // constrains exact dimensions and not only ranges.
    const struct {
        int width;
        int height;
        bool accepted;
    } sizes[] = {
        { 512, 256, true },
        { 4096, 4096, true },
        { 1024, 512, true },
        { 511, 256, false },
        { 512, 255, false },
        { 4100, 512, false },
        { 514, 512, false },
        { 512, 257, false },
    };
    for (const auto &s : sizes)
        EXPECT_EQ(validImage(sheetImage(s.width, s.height, Qt::green), testDecoder()), s.accepted)
            << s.width << " x " << s.height;

    for (const char *format : { "png", "jpeg", "bmp", "tiff" })
        EXPECT_TRUE(validImage(sheetImage(512, 256, Qt::green, format), testDecoder())) << format;
    // Formats Qt could decode but a character sheet may not be.
    for (const char *format : { "webp", "tga", "ico" }) {
        const QByteArray bytes = sheetImage(512, 256, Qt::green, format);
        if (!bytes.isEmpty()) {
            EXPECT_FALSE(validImage(bytes, testDecoder())) << format;
        }
    }
    // The SVG declares an acceptable size, but vector markup is refused.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="256">
        <rect width="512" height="256" fill="red"/></svg>)";
    EXPECT_FALSE(validImage(svg, testDecoder()));
}

TEST(CharacterCatalogTest, RefusesAHeaderOutOfRangeBeforeDecoding)
{
    // A header claiming 65536 x 65536 pixels is refused unread; one claiming a usable
    // size over a body that does not match fails the decode.
    const QByteArray bomb = pngClaiming(65536, 65536);
    const auto header = ImageHeader::read(bomb);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 65536);
    EXPECT_FALSE(validImage(bomb, testDecoder()));
    // This header claims a valid 1024 x 512, but the pixel data is still 512 x 256, so decoding
    // fails. A PNG cut to its first 200 bytes fails the same way.
    EXPECT_FALSE(validImage(pngClaiming(1024, 512), testDecoder()));
    EXPECT_FALSE(validImage(sheetImage(512, 256, Qt::red).left(200), testDecoder()));

    const struct {
        const char *format;
        int width;
        int height;
    } headers[]
        = { { "png", 520, 300 }, { "jpeg", 600, 260 }, { "bmp", 516, 258 }, { "tiff", 800, 400 } };
    // ImageHeader::read reports each format's name and size straight from its header, even for
    // sizes validImage would refuse.
    for (const auto &h : headers) {
        const auto read = ImageHeader::read(sheetImage(h.width, h.height, Qt::gray, h.format));
        ASSERT_TRUE(read) << h.format;
        EXPECT_EQ(read->format, h.format);
        EXPECT_EQ(read->width, h.width) << h.format;
        EXPECT_EQ(read->height, h.height) << h.format;
    }
    // GIF keeps its logical screen width and height as 16-bit little-endian values right after the
    // "GIF89a" signature. The hex 00 02 gives 0x0200 = 512, and 00 01 gives 0x0100 = 256.
    const QByteArray gif = QByteArray("GIF89a") + QByteArray::fromHex("00020001") + "rest";
    ASSERT_TRUE(ImageHeader::read(gif));
    EXPECT_EQ(ImageHeader::read(gif)->width, 512);
    EXPECT_EQ(ImageHeader::read(gif)->height, 256);
}
