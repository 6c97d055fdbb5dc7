// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QRegion>

// The part of the panel that is drawn: the stage and, during a visit, the speech bubble.
// Without a compositor the panel is cut to it, since its clear pixels would show black.
namespace PanelShape
{

// `stage` starts at the panel's top-left corner; an empty `bubble` adds nothing.
QRegion region(const QRectF &stage, const QRectF &bubble);

} // namespace PanelShape
