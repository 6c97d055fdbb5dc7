// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// Decodes untrusted image bytes in one named format only, never guessing the format from
// the content (image plugins would also take SVG and others), under an allocation limit.
class ImageDecoder
{
public:
    virtual ~ImageDecoder() = default;

    // Formats: "png", "jpeg", "gif", "bmp", "tiff". The decoded pixel size, or nothing
    // when the bytes do not decode as that format.
    virtual std::optional<QSize> decodedSize(
        const QByteArray &bytes, const QByteArray &format) const = 0;
};
