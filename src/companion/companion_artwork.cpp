// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/companion_artwork.h"

#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/character/character_reaction.h"
#include "platform/bundle.h"
#include "ui/theme/png_file.h"

namespace CompanionArtwork
{

namespace
{

// A sheet larger than this is refused before it is decoded (4 bytes per pixel), so a
// hostile or broken file in a character folder cannot exhaust memory.
constexpr qint64 kMaxSheetBytes = qint64(256) * 1024 * 1024;

// A name with this prefix is built by composed() from keyframe and in-between sheets instead of
// being cut from one sheet.
const QString kSmoothPrefix = QStringLiteral("KelvoSmooth-");
// This name reads the KelvoDailyScenes sheet and keeps only its regions that start in the lower
// half.
const QString kMealMorning = QStringLiteral("KelvoMealMorningScenes");

// Keyed by name plus directory. It holds results until release().
QHash<QString, QList<QImage>> &frameCache()
{
    static QHash<QString, QList<QImage>> cache;
    return cache;
}

// Holds hair widths by scene key. release() does not clear it.
QHash<QString, int> &headWidthCache()
{
    static QHash<QString, int> cache;
    return cache;
}

// These sheets are placed by headCentred() instead of commonCanvas().
bool isHeadCentred(const QString &name)
{
    return name == QLatin1String("KelvoDinnerStable") || name == QLatin1String("KelvoStretchStable")
        || name == QLatin1String("KelvoStretchCrossBody");
}

bool isTopAligned(const QString &name)
{
    return name == QLatin1String("KelvoReaction-dinner")
        || name == QLatin1String("KelvoInbetweens-dinner");
}

// The canvas is null when allocation fails, and it is filled only when valid. Callers check
// isNull() and skip that frame or give up.
QImage transparentCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (!canvas.isNull())
        canvas.fill(Qt::transparent);
    return canvas;
}

// Reads a sheet at its natural pixel size into the premultiplied RGBA layout.
std::optional<QImage> loadSheet(const QString &fileName, const QString &directory)
{
    // An empty directory means the bundled file. Otherwise the name must pass Bundle::isSafeName,
    // or the path stays empty and nothing is read.
    QString path;
    if (directory.isEmpty()) {
        path = Bundle::path(fileName, QStringLiteral("png"));
    } else if (Bundle::isSafeName(fileName)) {
        path = QDir(directory).filePath(fileName + QStringLiteral(".png"));
    }
    if (path.isEmpty())
        return std::nullopt;

    // The reader also keeps Qt's own allocation limit (QImageReader::allocationLimit).
    QImageReader reader(path);
    PngFile::readOnlyAsPng(reader);
    const QSize declared = reader.size();
    // Checked against the size the header declares, before any decoding. For example, 10000 ×
    // 10000 × 4 bytes is about 400 MB, over the 256 MiB cap, so it is refused. With no valid
    // declared size the read goes ahead.
    if (declared.isValid() && qint64(declared.width()) * declared.height() * 4 > kMaxSheetBytes)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // label() indexes pixels with int32, so a sheet with more pixels than that could hold is
    // refused here.
    if (qint64(image.width()) * image.height() > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Reads byte 3 of a 4-byte pixel, which is alpha in the RGBA8888 layout that loadSheet produces.
int pixelAlpha(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x * 4 + 3];
}

// Dinner and stretch come from single 4 × 2 sheets. Every other reaction needs a 2 × 2 keyframe
// sheet and a 2 × 2 in-between sheet of exactly four frames each, and yields eight frames: key,
// in-between, key, in-between.
std::optional<QList<QImage>> composed(const QString &id, const QString &directory)
{
    const CharacterReaction *reaction = CharacterReaction::find(id);
    if (!reaction)
        return std::nullopt;
    if (id == QLatin1String("dinner"))
        return frames(QStringLiteral("KelvoDinnerStable"), 4, 2, directory);
    if (id == QLatin1String("stretch"))
        return frames(QStringLiteral("KelvoStretchCrossBody"), 4, 2, directory);

    const QList<QImage> keys = frames(reaction->keyframeSheet(), 2, 2, directory);
    const QList<QImage> inbetweens
        = frames(QStringLiteral("KelvoInbetweens-") + id, 2, 2, directory);
    if (keys.size() != 4 || inbetweens.size() != 4)
        return std::nullopt;

    // The in-betweens are scaled to the keyframes' height. For example, keys 400 px tall and
    // in-betweens 200 px tall give a ratio of 2, so a 150 px wide in-between is drawn 300 px wide.
    const double ratio = double(keys[0].height()) / double(inbetweens[0].height());
    const int canvasWidth = std::max(keys[0].width(), int(std::ceil(ratio * inbetweens[0].width())))
        + 2 * kCanvasMargin;
    const int canvasHeight = keys[0].height() + 2 * kCanvasMargin;

    QList<QImage> result;
    for (int i = 0; i < 4; ++i) {
        for (const auto &[image, scale] :
            { std::pair { keys[i], 1.0 }, std::pair { inbetweens[i], ratio } }) {
            QImage canvas = transparentCanvas(canvasWidth, canvasHeight);
            if (canvas.isNull())
                return std::nullopt;
            const double width = scale * image.width();
            const double height = scale * image.height();
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Each frame is centred horizontally and its bottom sits kCanvasMargin above the
            // canvas bottom, so the figure's base lines up across frames.
            painter.drawImage(QRectF((canvasWidth - width) / 2.0,
                                  canvasHeight - kCanvasMargin - height, width, height),
                image);
            painter.end();
            result.append(canvas);
        }
    }
    return result;
}

} // namespace

// Smaller regions count as specks. For example, a 1200 × 800 sheet with 8 cells gives 960000 /
// 2400 = 400 pixels. The result is never below 100, and with no cells it is 0.
qint64 minimumRegionSize(qint64 width, qint64 height, qint64 cells)
{
    if (cells <= 0)
        return 0;
    return std::max<qint64>(100, (width * height) / (cells * 300));
}

// An 8-connected flood fill over pixels whose alpha is at least kOpaqueAlpha. Each region's tag is
// its first pixel's index plus 1, so tags are unique and 0 means unlabelled. Regions below
// minimumSize keep their tags in labels but are left out of components.
Labelling label(const QImage &sheet, qint64 minimumSize)
{
    Labelling result;
    const int width = sheet.width();
    const int height = sheet.height();
    const qint64 total = qint64(width) * height;
    if (sheet.isNull() || total > std::numeric_limits<std::int32_t>::max())
        return result;
    result.labels.assign(std::size_t(total), 0);
    std::vector<std::int32_t> &labels = result.labels;

    const uchar *bits = sheet.constBits();
    const qsizetype stride = sheet.bytesPerLine();
    // Rows are stepped by bytesPerLine, so any padding at the end of a row is skipped.
    auto opaque = [&](int x, int y) { return bits[y * stride + x * 4 + 3] >= kOpaqueAlpha; };

    std::vector<std::int32_t> queue;
    for (std::int32_t start = 0; start < std::int32_t(total); ++start) {
        const int startX = start % width;
        const int startY = start / width;
        if (labels[std::size_t(start)] != 0 || !opaque(startX, startY))
            continue;
        const std::int32_t tag = start + 1;
        labels[std::size_t(start)] = tag;
        queue.clear();
        queue.push_back(start);
        int minX = startX, maxX = startX, minY = startY, maxY = startY;
        // The queue only grows; walking it by index is the breadth-first fill.
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int x = queue[next] % width;
            const int y = queue[next] / width;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                    const std::int32_t index = ny * width + nx;
                    if (labels[std::size_t(index)] == 0 && opaque(nx, ny)) {
                        labels[std::size_t(index)] = tag;
                        queue.push_back(index);
                    }
                }
            }
        }
        // queue holds every pixel of the region, so its size is the region's pixel count.
        if (qint64(queue.size()) >= minimumSize) {
            Component region;
            region.count = int(queue.size());
            region.bounds = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
            region.pixels = QList<std::int32_t>(queue.begin(), queue.end());
            region.tag = tag;
            result.components.append(std::move(region));
        }
    }
    return result;
}

// Keeps the `cells` largest regions, sorts them by top edge, then sorts each run of `columns` by
// left edge. With fewer regions than cells the result is empty. Stable sorts keep equal keys in
// labelling order.
QList<Component> readingOrder(QList<Component> regions, int columns, int rows)
{
    const qint64 cells = qint64(columns) * rows;
    if (columns <= 0 || rows <= 0 || regions.size() < cells)
        return {};
    std::stable_sort(regions.begin(), regions.end(),
        [](const Component &a, const Component &b) { return a.count > b.count; });
    regions.resize(qsizetype(cells));
    std::stable_sort(regions.begin(), regions.end(),
        [](const Component &a, const Component &b) { return a.bounds.y() < b.bounds.y(); });
    for (int r = 0; r < rows; ++r) {
        const auto first = regions.begin() + qsizetype(r) * columns;
        std::stable_sort(first, first + columns,
            [](const Component &a, const Component &b) { return a.bounds.x() < b.bounds.x(); });
    }
    return regions;
}

QImage crop(const QImage &sheet, const std::vector<std::int32_t> &labels, const Component &region)
{
    // The crop is the region's bounds grown by kCropMargin on every side and clipped to the sheet.
    const QRect area = region.bounds.adjusted(-kCropMargin, -kCropMargin, kCropMargin, kCropMargin)
                           .intersected(sheet.rect());
    QImage out = transparentCanvas(area.width(), area.height());
    if (out.isNull() || area.isEmpty())
        return {};
    const int width = sheet.width();
    for (const std::int32_t index : region.pixels) {
        const int x = index % width;
        const int y = index / width;
        for (int ny = std::max(y - 1, area.top()); ny <= std::min(y + 1, area.bottom()); ++ny) {
            for (int nx = std::max(x - 1, area.left()); nx <= std::min(x + 1, area.right()); ++nx) {
                const std::int32_t neighbour = labels[std::size_t(ny * width + nx)];
                const uchar *source = sheet.constScanLine(ny) + nx * 4;
                // Copies the region's own pixels plus any unlabelled pixel with nonzero alpha
                // within one pixel of it, which keeps faint antialiased edges. Pixels that belong
                // to another region are left out.
                if (neighbour == region.tag || (neighbour == 0 && source[3] != 0)) {
                    uchar *target = out.scanLine(ny - area.top()) + (nx - area.left()) * 4;
                    std::copy(source, source + 4, target);
                }
            }
        }
    }
    return out;
}

// Every frame gets the same size: the largest crop plus kCanvasMargin on each side. Crops are
// centred horizontally and placed on the bottom margin, or on the top one when alignTop is set. A
// null canvas is skipped, so the list can come out shorter.
QList<QImage> commonCanvas(const QList<QImage> &crops, bool alignTop)
{
    int largestWidth = 0, largestHeight = 0;
    for (const QImage &image : crops) {
        largestWidth = std::max(largestWidth, image.width());
        largestHeight = std::max(largestHeight, image.height());
    }
    const int canvasWidth = largestWidth + 2 * kCanvasMargin;
    const int canvasHeight = largestHeight + 2 * kCanvasMargin;
    QList<QImage> result;
    for (const QImage &image : crops) {
        QImage canvas = transparentCanvas(canvasWidth, canvasHeight);
        if (canvas.isNull())
            continue;
        const int left = (canvasWidth - image.width()) / 2;
        const int top = alignTop ? kCanvasMargin : canvasHeight - kCanvasMargin - image.height();
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(left, top), image);
        painter.end();
        result.append(canvas);
    }
    return result;
}

// The top 28 % of the rows, and at least one. For example, height 300 gives 84.
int headBandRows(int height)
{
    return std::max(int(height * 0.28), 1);
}

// The midpoint of the leftmost and rightmost opaque pixels in the head band. With none, smallest
// stays at the width and largest at 0, so a 200 px wide crop gives 100.
double headCentre(const QImage &crop)
{
    int smallest = crop.width();
    int largest = 0;
    const int band = std::min(headBandRows(crop.height()), crop.height());
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < crop.width(); ++x) {
            if (pixelAlpha(crop, x, y) >= kOpaqueAlpha) {
                smallest = std::min(smallest, x);
                largest = std::max(largest, x);
            }
        }
    }
    return (smallest + largest) / 2.0;
}

// Scales each crop to the tallest height and puts its head centre on the canvas midline. The
// canvas is wide enough for the farthest reach on either side. For example, a 100 px crop centred
// at 30 with scale 1 reaches 70, so the width is 140 plus the margins.
QList<QImage> headCentred(const QList<QImage> &crops)
{
    int commonHeight = 0;
    for (const QImage &image : crops)
        commonHeight = std::max(commonHeight, image.height());

    struct Placement {
        double centre;
        double scale;
    };
    QList<Placement> placements;
    double largestHalf = 0;
    for (const QImage &image : crops) {
        const double centre = headCentre(image);
        const double scale = double(commonHeight) / std::max(image.height(), 1);
        placements.append({ centre, scale });
        largestHalf = std::max(largestHalf, scale * std::max(centre, image.width() - centre));
    }
    const int canvasWidth = int(std::ceil(2 * largestHalf)) + 2 * kCanvasMargin;
    const int canvasHeight = commonHeight + 2 * kCanvasMargin;

    QList<QImage> result;
    for (qsizetype i = 0; i < crops.size(); ++i) {
        QImage canvas = transparentCanvas(canvasWidth, canvasHeight);
        if (canvas.isNull())
            continue;
        const auto [centre, scale] = placements[i];
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(canvasWidth / 2.0 - scale * centre, kCanvasMargin,
                              scale * crops[i].width(), commonHeight),
            crops[i]);
        painter.end();
        result.append(canvas);
    }
    return result;
}

// For each frame, the width spanned by dark opaque pixels (each channel under the limits below) in
// the head band. With no such pixels the span clamps to 1. An empty list gives 1.
int hairWidth(const QList<QImage> &frameList)
{
    if (frameList.isEmpty())
        return 1;
    QList<int> widths;
    for (const QImage &frame : frameList) {
        int smallest = frame.width();
        int largest = 0;
        const int band = std::min(headBandRows(frame.height()), frame.height());
        for (int y = 0; y < band; ++y) {
            const uchar *line = frame.constScanLine(y);
            for (int x = 0; x < frame.width(); ++x) {
                const uchar *p = line + x * 4;
                if (p[3] >= kOpaqueAlpha && p[0] <= 109 && p[1] <= 89 && p[2] <= 84) {
                    smallest = std::min(smallest, x);
                    largest = std::max(largest, x);
                }
            }
        }
        widths.append(std::max(largest - smallest + 1, 1));
    }
    std::sort(widths.begin(), widths.end());
    // The median width. For an even count it takes the upper middle value, for example index 4 of
    // 8.
    return widths[widths.size() / 2];
}

QList<QImage> frames(const QString &name, int columns, int rows, const QString &directory)
{
    // columns and rows are not part of the key, so later calls with the same name and directory
    // return the first result whatever grid they pass.
    const QString key = name + (directory.isEmpty() ? QStringLiteral("bundled") : directory);
    QHash<QString, QList<QImage>> &cache = frameCache();
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();

    if (name.startsWith(kSmoothPrefix)) {
        const std::optional<QList<QImage>> result
            = composed(name.mid(kSmoothPrefix.size()), directory);
        // A failed composition is not cached, so it is tried again on the next call. The same
        // holds for the other early returns below.
        if (!result)
            return {};
        cache.insert(key, *result);
        return *result;
    }

    if (columns <= 0 || rows <= 0)
        return {};
    const bool mealMorning = name == kMealMorning;
    const std::optional<QImage> sheet
        = loadSheet(mealMorning ? QStringLiteral("KelvoDailyScenes") : name, directory);
    if (!sheet)
        return {};

    const qint64 cells = qint64(columns) * rows;
    Labelling labelling = label(*sheet, minimumRegionSize(sheet->width(), sheet->height(), cells));
    // Keeps only the regions whose top edge lies in the lower half of the sheet.
    if (mealMorning) {
        const double half = sheet->height() * 0.5;
        labelling.components.removeIf(
            [half](const Component &region) { return region.bounds.y() < half; });
    }
    const QList<Component> ordered = readingOrder(std::move(labelling.components), columns, rows);
    if (ordered.isEmpty())
        return {};

    QList<QImage> crops;
    for (const Component &region : ordered) {
        QImage image = crop(*sheet, labelling.labels, region);
        if (!image.isNull())
            crops.append(image);
    }
    // Results are cached even when failed crops or canvases left fewer frames than cells.
    const QList<QImage> result
        = isHeadCentred(name) ? headCentred(crops) : commonCanvas(crops, isTopAligned(name));
    cache.insert(key, result);
    return result;
}

// Only the frame cache is emptied. The hair widths stay.
void release()
{
    frameCache().clear();
}

// The scale that makes the dancing frames' hair as wide on screen as the curious frames' hair.
// Each set is fitted to the size less 8 px across and 12 px down. With no frames in either set it
// returns 1.
double danceDisplayScale(const QList<QImage> &dancingFrames, QSizeF size, const QString &directory)
{
    const QList<QImage> curious = frames(QStringLiteral("KelvoUnified-curious"), 4, 2, directory);
    if (dancingFrames.isEmpty() || curious.isEmpty())
        return 1.0;
    const double boxWidth = std::max(size.width() - 8, 1.0);
    const double boxHeight = std::max(size.height() - 12, 1.0);
    auto fit = [&](const QImage &frame) {
        return std::min(
            boxWidth / std::max(frame.width(), 1), boxHeight / std::max(frame.height(), 1));
    };
    auto cachedHairWidth = [](const QList<QImage> &list, const QString &key) {
        QHash<QString, int> &cache = headWidthCache();
        if (const auto found = cache.constFind(key); found != cache.constEnd())
            return found.value();
        const int width = hairWidth(list);
        cache.insert(key, width);
        return width;
    };
    // The measurement of each scene stands for the whole run, whatever the directory.
    const int curiousHair = cachedHairWidth(curious, QStringLiteral("curious"));
    const int dancingHair = cachedHairWidth(dancingFrames, QStringLiteral("dancing"));
    // For example, curious hair 50 at fit 0.5 shows 25 px, and dancing hair 40 at fit 0.5 shows 20
    // px, so the scale is 25 / 20 = 1.25.
    return (curiousHair * fit(curious[0])) / (dancingHair * fit(dancingFrames[0]));
}

} // namespace CompanionArtwork
