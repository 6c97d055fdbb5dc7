// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

// Turns sprite sheets (poses loosely placed on a transparent background) into ordered
// frames: every pose is a connected region of opaque pixels, the largest regions are
// kept in reading order, cropped with their faint edge pixels and finished on one
// common canvas so that the figure does not jump between frames.
//
// Every frame is QImage::Format_RGBA8888_Premultiplied (bytes R, G, B, A). Results are
// cached until release(); a request that gives up stores nothing and is retried.
namespace CompanionArtwork
{

// One connected region of opaque pixels.
struct Component {
    int count = 0;
    QRect bounds; // in sheet pixels, rows from the top
    QList<std::int32_t> pixels; // indexes y * width + x, in the order the fill reached them
    std::int32_t tag = 0; // index of the region's first pixel + 1; never 0
};

// The frames of a sheet in reading order: columns x rows frames on success, fewer when
// a crop cannot become an image, none when the sheet cannot be used. Without a
// directory the sheet is a bundled resource; with one, "<directory>/<name>.png".
QList<QImage> frames(const QString &name, int columns, int rows, const QString &directory = {});

// Lets go of the frames cut so far (a view showing some keeps its own copies); they are
// cut again when next asked for.
void release();

// How much to enlarge the dancing frames so that the dancer's hair, fitted into a box of
// the given size, is as wide on screen as the curious character's. 1 when either scene
// has no frames.
double danceDisplayScale(
    const QList<QImage> &dancingFrames, QSizeF size, const QString &directory = {});

// --- The steps of a cut, exposed so that each can be checked on its own. ---

inline constexpr int kOpaqueAlpha = 161; // alpha above 160 is opaque; 1..160 is faint
inline constexpr int kCropMargin = 3;
inline constexpr int kCanvasMargin = 6;

// max(100, pixels / (cells * 300)); 0 for a sheet without cells.
qint64 minimumRegionSize(qint64 width, qint64 height, qint64 cells);

struct Labelling {
    QList<Component> components; // regions of at least the minimum size, in scan order
    std::vector<std::int32_t> labels; // per pixel: the tag of its region (kept or not), or 0
};

// Labels the opaque pixels of a premultiplied RGBA sheet by an iterative 8-connected
// fill. The sheet must hold at most INT32_MAX pixels.
Labelling label(const QImage &sheet, qint64 minimumSize);

// The columns x rows largest regions in reading order (rows by top edge, each row by
// left edge, all sorts stable); empty when there are fewer regions than cells.
QList<Component> readingOrder(QList<Component> regions, int columns, int rows);

// The region's bounds grown by the margin and clipped to the sheet, holding only the
// region's own pixels and the faint pixels touching them.
QImage crop(const QImage &sheet, const std::vector<std::int32_t> &labels, const Component &region);

// Every crop on one canvas of the largest crop size + 12, centred horizontally and
// 6 pixels from the bottom (or the top).
QList<QImage> commonCanvas(const QList<QImage> &crops, bool alignTop);

// Every crop scaled to the tallest crop's height with its head (the opaque pixels of its
// top 28 %) centred on the canvas.
QList<QImage> headCentred(const QList<QImage> &crops);

// Rows of the head band of an image of the given height: max(trunc(h * 0.28), 1).
int headBandRows(int height);

// The horizontal centre of the opaque pixels in the head band; the middle when there are none.
double headCentre(const QImage &crop);

// The upper median, over the frames, of the width of the dark hair in the head band.
int hairWidth(const QList<QImage> &frames);

} // namespace CompanionArtwork
