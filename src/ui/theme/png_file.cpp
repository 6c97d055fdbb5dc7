// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/png_file.h"

#include <QImageReader>

namespace PngFile
{

void readOnlyAsPng(QImageReader &reader)
{
    reader.setFormat("png");
    // Turning detection off makes the PNG format binding, so a file that is not PNG reads as a
    // null image.
    reader.setAutoDetectImageFormat(false);
}

QImage read(const QString &path)
{
    QImageReader reader(path);
    readOnlyAsPng(reader);
    return reader.read();
}

} // namespace PngFile
