// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Drawing one moment of the waist-up companion: the frame fitted into the view, the
// spark of the action scenes and the soap bubbles of the bubbles reaction.
namespace SceneDrawing
{

// The rectangle a frame of the given aspect (width / height) fills in a view of the
// given size: fitted inside 4 of margin left and right and 6 above and below, centred.
QRectF artworkRect(QSizeF view, double aspect);

// `rect` scaled by `scale` about the middle of its bottom edge.
QRectF scaledAboutBottomCentre(const QRectF &rect, double scale);

// Where a frame is drawn in the view: fitted, then scaled by `scale` about its bottom
// centre; empty for an empty frame.
QRectF frameRect(QSizeF view, const QImage &frame, double scale);
// Draws the frame at frameRect; over `ground` (when valid) as one opaque copy, see
// ScaledPixmap::drawOver.
void paintFrame(
    QPainter &painter, QSizeF view, const QImage &frame, double scale, const QColor &ground = {});
void paintSpark(QPainter &painter, QSizeF view);

struct SoapBubble {
    QPointF centre;
    double diameter = 0;
    double opacity = 0;
    double progress = 0;
};

// The five bubbles, bubble 0 first.
QList<SoapBubble> soapBubbles(QSizeF view, double elapsed, bool animated, double artworkAspect);
void paintSoapBubbles(QPainter &painter, const QList<SoapBubble> &bubbles, double artworkWidth);

} // namespace SceneDrawing
