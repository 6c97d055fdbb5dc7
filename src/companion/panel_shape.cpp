// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/panel_shape.h"

#include <QPainterPath>
#include <QPolygon>

#include "companion/companion_shapes.h"

namespace PanelShape
{

namespace
{
QRegion filled(const QPainterPath &path)
{
    // Curves are flattened and rounded to whole pixels, so the region's edge may differ slightly
    // from the painted curve.
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}
} // namespace

QRegion region(const QRectF &stage, const QRectF &bubble)
{
    QRegion shape;
    // When the stage is empty the region starts empty, and the bubble alone forms it.
    if (!stage.isEmpty())
        shape = filled(NotchShape::path(stage));
    if (!bubble.isEmpty())
        shape = shape.united(filled(SpeechBubbleShape::path(bubble)));
    return shape;
}

} // namespace PanelShape
