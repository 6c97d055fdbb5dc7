#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// Decodes untrusted image bytes in one named format only, never guessing the format from
// the content (the plugins would also take SVG and others), and under an allocation limit.
namespace ImageDecoder
{

// The largest image a decode may allocate, in MiB.
inline constexpr int kAllocationLimitMiB = 256;

// Formats: "png", "jpeg", "gif", "bmp", "tiff". The decoded pixel size, or nothing when
// the bytes do not decode as that format.
std::optional<QSize> decodedSize(const QByteArray &bytes, const QByteArray &format);

} // namespace ImageDecoder
