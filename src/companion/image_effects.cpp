// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/image_effects.h"

#include <algorithm>
#include <vector>

#include "platform/bundle.h"
#include "ui/theme/png_file.h"

namespace ImageEffects
{

namespace
{
// One horizontal box pass over every channel of a premultiplied ARGB image.
void boxPass(QImage &image, int radius, bool horizontal)
{
    // Each line is copied into `line` before it is rewritten, so the running sum always reads
    // unblurred values while results go back into the image in place. The first window spans
    // -radius..radius clipped to the line; samples past either end count as zero, but the divisor
    // stays 2·radius+1, so edges fade toward transparent (radius 1: pixel 0 gets (v0+v1)/3).
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<int> sums(std::size_t(length) * 4);
    std::vector<uchar> line(std::size_t(length) * 4);
    auto pixel = [&](int lineIndex, int position) -> uchar * {
        return horizontal ? image.scanLine(lineIndex) + position * 4
                          : image.scanLine(position) + lineIndex * 4;
    };
    for (int l = 0; l < lines; ++l) {
        for (int p = 0; p < length; ++p)
            std::copy_n(pixel(l, p), 4, line.begin() + p * 4);
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int p = -radius; p <= radius; ++p)
                if (p >= 0 && p < length)
                    sum += line[std::size_t(p) * 4 + c];
            // Sliding window: after pixel p is written, the sample leaving at p-radius is dropped
            // and the one entering at p+radius+1 is added, so the sum is ready for p+1 in constant
            // time.
            for (int p = 0; p < length; ++p) {
                pixel(l, p)[c] = uchar(sum / (2 * radius + 1));
                const int out = p - radius;
                const int in = p + radius + 1;
                if (out >= 0)
                    sum -= line[std::size_t(out) * 4 + c];
                if (in < length)
                    sum += line[std::size_t(in) * 4 + c];
            }
        }
    }
}
} // namespace

QImage blurred(const QImage &image, int radius)
{
    // Converted first, so a zero radius or a null image still comes back premultiplied.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0 || result.isNull())
        return result;
    // Each pass uses half the radius, at least 1: radius 12 gives box 6, a 13-wide window, run
    // three times each way.
    const int box = std::max(radius / 2, 1);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(result, box, true);
        boxPass(result, box, false);
    }
    return result;
}

// A missing bundle path or an unreadable PNG both give none; otherwise the image comes back
// premultiplied.
std::optional<QImage> loadBundled(const QString &name)
{
    const QString path = Bundle::path(name, QStringLiteral("png"));
    if (path.isEmpty())
        return std::nullopt;
    QImage image = PngFile::read(path);
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace ImageEffects
