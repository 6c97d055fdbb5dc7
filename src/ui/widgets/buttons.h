// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

class ShapeButton;

// The house's push buttons, each a `ShapeButton` in one of the theme's looks, so every
// sheet and card draws its buttons, their focus ring and their disabled state alike.
namespace Buttons
{

// A secondary action ("Done", "Cancel", "Check connection"): ink on the surface, in a
// thin outline.
ShapeButton *plain(const QString &text);
// The same in another colour (a destructive "Delete entry" in red).
ShapeButton *plain(const QString &text, const QColor &foreground);

// The one main action of a sheet ("Save event"): white on the accent.
ShapeButton *prominent(const QString &text);

} // namespace Buttons
