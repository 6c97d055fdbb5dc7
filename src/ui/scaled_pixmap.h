#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

// Artwork drawn smaller than it is stored. Scaling a large image smoothly on every paint
// costs far more than the paint (and wakes Qt's image-scaling threads), so each image
// is scaled and converted to the screen's format once per device size and kept.
namespace ScaledPixmap
{

// `image` smoothly scaled to `deviceSize` pixels, from the cache when it was asked before.
QPixmap scaled(const QImage &image, QSize deviceSize);

// Draws `image` filling `target`, as a smooth drawImage would. From the cache whenever the
// painter only translates; under a rotation or shear it scales as drawImage does.
void draw(QPainter &painter, const QRectF &target, const QImage &image);

// How many scaled copies have been made: one per image, size and pixel ratio.
int scalings();

} // namespace ScaledPixmap
