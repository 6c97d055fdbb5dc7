// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// The keyboard focus's ring that every painted control of the kit and the pages draws:
// 2 px, just inside `bounds`, following its corners of `radius`; the accent unless told.
namespace FocusRing
{

void paint(QPainter &painter, const QRectF &bounds, qreal radius);
void paint(QPainter &painter, const QRectF &bounds, qreal radius, const QColor &colour);

// The ring's colour on a control filled with `fill` and written in `foreground`: the accent
// vanishes on a fill as dark as itself (a prominent button), so there the ring takes the
// text's colour, which the look already sets against the fill.
QColor colourOn(const QColor &fill, const QColor &foreground);

// Rings `field` while it has the keyboard focus, drawn over all it holds, with corners of
// `radius` (those of the box it fills). A frameless text field or area has no frame for the
// style to ring, and its text, viewport and scroll bars cover the field's own surface.
// Unfocused, the field looks as it did.
void showOn(QWidget *field, qreal radius);

} // namespace FocusRing
