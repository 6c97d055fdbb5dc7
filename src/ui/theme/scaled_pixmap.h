// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

// Artwork drawn smaller than it is stored. Scaling a large image smoothly on every paint
// costs far more than the paint (and wakes Qt's image-scaling threads), so each image
// is scaled and converted to the screen's format once per device size and kept.
namespace ScaledPixmap
{

// Draws `image` filling `target`, as a smooth drawImage would. From the cache whenever the
// painter only translates; under a rotation or shear it scales as drawImage does.
void draw(QPainter &painter, const QRectF &target, const QImage &image);

// Where drawOver copies `image` for `target`: a whole-pixel rectangle in the painter's
// coordinates, or none when the painter does more than move (scaled, rotated), where
// drawOver fills `target` with the ground and blends the image over it instead.
std::optional<QRect> opaqueRect(const QPainter &painter, const QRectF &target);

// Draws `image` filling `target` over an opaque `ground`: the cached copy is the two
// already composed, so a paint copies its pixels instead of blending them (a companion
// repainted many times a second). Pixels of the ground outside opaqueRect() are the
// caller's.
void drawOver(QPainter &painter, const QRectF &target, const QImage &image, const QColor &ground);

// Lets go of every scaled copy; each is made again when next drawn.
void release();

// How many scaled copies have been made: one per image, size and pixel ratio.
int scalings();

} // namespace ScaledPixmap
