// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/image_header.h"

namespace
{

// Reads `size` bytes from `at`, most significant first; callers check the bounds beforehand. Bytes
// 0x01 0x02 give 258.
quint32 bigEndian(const QByteArray &b, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(b[at + i]);
    return value;
}

// Reads `size` bytes from `at`, the last byte most significant, so 0x02 0x01 gives 258.
quint32 littleEndian(const QByteArray &b, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(b[at + i]);
    return value;
}

std::optional<ImageHeader> png(const QByteArray &b)
{
    // The 8-byte signature and the 4-byte chunk length come first, so the IHDR type sits at 12 and
    // its big-endian width and height at 16 and 20. This needs 24 bytes.
    if (b.size() < 24 || b.mid(12, 4) != "IHDR")
        return std::nullopt;
    return ImageHeader { "png", bigEndian(b, 16, 4), bigEndian(b, 20, 4) };
}

std::optional<ImageHeader> gif(const QByteArray &b)
{
    if (b.size() < 10)
        return std::nullopt;
    // The logical screen's width and height are 16-bit little-endian values at 6 and 8.
    return ImageHeader { "gif", littleEndian(b, 6, 2), littleEndian(b, 8, 2) };
}

std::optional<ImageHeader> bmp(const QByteArray &b)
{
    if (b.size() < 26)
        return std::nullopt;
    const quint32 infoSize = littleEndian(b, 14, 4);
    // A 12-byte info header is the older core layout with 16-bit sizes. Other layouts of 40 bytes
    // or more hold signed 32-bit sizes, and any other header size is refused.
    if (infoSize == 12)
        return ImageHeader { "bmp", littleEndian(b, 18, 2), littleEndian(b, 20, 2) };
    if (infoSize < 40)
        return std::nullopt;
    // A negative height marks a top-down bitmap.
    const qint32 width = qint32(littleEndian(b, 18, 4));
    const qint32 height = qint32(littleEndian(b, 22, 4));
    // Widening to qint64 before qAbs keeps the most negative height from overflowing.
    return ImageHeader { "bmp", width, qAbs(qint64(height)) };
}

std::optional<ImageHeader> jpeg(const QByteArray &b)
{
    // Starts after the FF D8 start marker and walks the segments. The loop bound keeps the 2-byte
    // length read in range.
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (quint8(b[at]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(b[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // TEM and RST0–RST7 stand alone with no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, or scan data before any frame
            return std::nullopt;
        // The length counts its own two bytes, so anything under 2 is malformed, and the next
        // marker lies at at + 2 + length.
        const quint32 length = bigEndian(b, at + 2, 2);
        if (length < 2)
            return std::nullopt;
        // Start-of-frame markers are C0–CF except C4, C8 and CC.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size())
                return std::nullopt;
            // The frame header reads length, then precision, then height at at+5 and width at
            // at+7, so 9 bytes are needed. For a frame at offset 2, the height is at 7 and the
            // width at 9.
            return ImageHeader { "jpeg", bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2) };
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> tiff(const QByteArray &b)
{
    if (b.size() < 8) // byte order, magic number, first directory's offset
        return std::nullopt;
    // "II" means little-endian. Any other header here started "MM", so it is big-endian.
    const bool little = b.startsWith("II");
    auto number = [&](qsizetype at, int size) {
        return little ? littleEndian(b, at, size) : bigEndian(b, at, size);
    };
    const qint64 directory = number(4, 4);
    // An offset below 8 would point into the header itself. The directory needs room for its
    // 2-byte entry count.
    if (directory < 8 || directory + 2 > b.size())
        return std::nullopt;
    const quint32 count = number(directory, 2);
    qint64 width = -1;
    qint64 height = -1;
    for (quint32 i = 0; i < count; ++i) {
        // Each entry is 12 bytes: tag, type, count and a 4-byte value field.
        const qint64 entry = directory + 2 + qint64(i) * 12;
        if (entry + 12 > b.size())
            return std::nullopt;
        const quint32 tag = number(entry, 2);
        const quint32 type = number(entry + 2, 2);
        if (tag != 256 && tag != 257)
            continue;
        qint64 value = -1;
        // SHORT (3) takes the first 2 bytes of the value field and LONG (4) all 4. Any other type
        // refuses the image, and a repeated tag overwrites the earlier value.
        if (type == 3)
            value = number(entry + 8, 2);
        else if (type == 4)
            value = number(entry + 8, 4);
        else
            return std::nullopt;
        (tag == 256 ? width : height) = value;
    }
    if (width < 0 || height < 0)
        return std::nullopt;
    return ImageHeader { "tiff", width, height };
}

} // namespace

std::optional<ImageHeader> ImageHeader::read(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return png(bytes);
    if (bytes.startsWith("\xFF\xD8"))
        return jpeg(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gif(bytes);
    if (bytes.startsWith("BM"))
        return bmp(bytes);
    // The TIFF magic contains a NUL, so it is built with an explicit length. A plain literal would
    // stop at the NUL.
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))
        return tiff(bytes);
    return std::nullopt;
}
