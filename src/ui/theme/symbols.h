// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The symbols the views name ("house.fill", "target", ...), drawn from SVGs embedded at
// build time (resources/symbols.map). A name without an SVG falls back to "bell".
namespace Symbols
{

// The resource path for `name`, or for "bell" when `name` has none; empty when not even
// "bell" is available (the icon package was missing at build time).
QString resourcePath(const QString &name);

bool has(const QString &name);

// `name` drawn in `color`, `pixels` square, at the given device pixel ratio.
QPixmap pixmap(const QString &name, int pixels, const QColor &color, qreal devicePixelRatio = 2.0);

QIcon icon(const QString &name, const QColor &color, int pixels = 16);

// Lets go of the tinted pixmaps and icons kept so far; they are rendered again when asked.
void release();

} // namespace Symbols
