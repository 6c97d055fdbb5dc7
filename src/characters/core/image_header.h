// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

// The format and pixel size an image's header announces, read without decoding, so an
// absurd size is refused before a decoder allocates anything. Only PNG, JPEG, GIF, BMP
// and TIFF are recognised.
struct ImageHeader {
    QByteArray format; // "png", "jpeg", "gif", "bmp" or "tiff"
    qint64 width = 0;
    qint64 height = 0;

    static std::optional<ImageHeader> read(const QByteArray &bytes);
};
