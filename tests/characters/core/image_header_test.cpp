// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "characters/core/image_header.h"

// Headers cut short: each is read from a buffer of exactly its bytes, so a read past
// the end is not hidden by a terminating NUL (the sanitizer build reports one).
TEST(ImageHeaderTest, TruncatedHeadersGiveNothing)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "TIFF, big-endian, no directory offset", QByteArray("MM\0*\0\0", 6) },
        { "TIFF, big-endian, half an offset", QByteArray("MM\0*\0\0\0", 7) },
        { "TIFF, little-endian, magic only", QByteArray("II*\0", 4) },
        { "TIFF, directory beyond the end", QByteArray("II*\0\x08\0\0\0\x01", 9) },
        { "PNG without IHDR", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18) },
        { "GIF without a size", QByteArray("GIF89a\x00\x02", 8) },
        { "BMP without a size", QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18) },
        { "JPEG cut in its frame", QByteArray("\xFF\xD8\xFF\xC0\0\x11\x08\x01", 8) },
    };
    for (const auto &c : cases) {
        const std::vector<char> exact(c.bytes.begin(), c.bytes.end());
        const QByteArray view = QByteArray::fromRawData(exact.data(), qsizetype(exact.size()));
        EXPECT_FALSE(ImageHeader::read(view)) << c.name;
    }
}
