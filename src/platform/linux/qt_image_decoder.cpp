// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_image_decoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

std::optional<QSize> QtImageDecoder::decodedSize(
    const QByteArray &bytes, const QByteArray &format) const
{
    // Any other format, such as "svg" or "webp", returns nothing without creating a reader.
    static const QList<QByteArray> allowed { "png", "jpeg", "gif", "bmp", "tiff" };
    if (!allowed.contains(format))
        return std::nullopt;
    // The limit is process-wide: lower it, never raise it.
    const int limit = QImageReader::allocationLimit();
    // Zero means no limit at all, so it is replaced as well; a lower limit set elsewhere is left
    // as it is.
    if (limit == 0 || limit > kAllocationLimitMiB)
        QImageReader::setAllocationLimit(kAllocationLimitMiB);

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer, format);
    // The format is taken as given, so bytes of another kind fail instead of being read as that
    // kind; without auto-transform the size is as stored, unrotated.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.size();
}
