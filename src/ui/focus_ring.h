#pragma once

#include <QRectF>

class QPainter;

// The keyboard focus's ring that every painted control of the kit and the pages draws:
// the accent, 2 px, just inside `bounds`, following its corners of `radius`.
namespace FocusRing
{

void paint(QPainter &painter, const QRectF &bounds, qreal radius);

} // namespace FocusRing
