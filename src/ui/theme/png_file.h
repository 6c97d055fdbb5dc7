// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

class QImageReader;

// Kelvo's own artwork is PNG, read by Qt's built-in PNG reader only. A reader left to
// detect the format loads every image format plugin Qt has, and the libraries behind
// them (JPEG, TIFF, WebP, MNG, ...), to ask each whether it reads the file; they would
// then stay mapped for the whole run, a tray program's included.
namespace PngFile
{

// Makes `reader` read its file as PNG without asking any plugin.
void readOnlyAsPng(QImageReader &reader);

// The image of a PNG file (a bundled ":/" path too), null when it is not one.
QImage read(const QString &path);

} // namespace PngFile
