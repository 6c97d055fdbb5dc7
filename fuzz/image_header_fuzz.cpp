// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of a downloaded character frame: the header reader stays inside
// the bytes, and nothing reaches the decoder unless its header announces a usable size.
#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>

#include "characters/core/character_catalog.h"
#include "characters/core/image_header.h"
#include "fuzz_main_support.h"
#include "platform/image_decoder.h"

namespace
{

// Decodes nothing; it only sees what the header check lets through.
class HeaderSizedDecoder : public ImageDecoder
{
public:
    std::optional<QSize> decodedSize(
        const QByteArray &bytes, const QByteArray &format) const override
    {
        const std::optional<ImageHeader> header = ImageHeader::read(bytes);
        FUZZ_CHECK(header && header->format == format);
        FUZZ_CHECK(header->width >= 512 && header->width <= 4096);
        FUZZ_CHECK(header->height >= 256 && header->height <= 4096);
        return QSize(int(header->width), int(header->height));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const std::optional<ImageHeader> header = ImageHeader::read(bytes)) {
        FUZZ_CHECK(!header->format.isEmpty());
    }
    static const HeaderSizedDecoder decoder;
    CatalogRules::validImage(bytes, decoder);
    return 0;
}
