// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace Theme
{

// WCAG 2.1 contrast between two opaque colours: from 1 (the same) to 21 (black on white).
double contrast(const QColor &a, const QColor &b);

// What `top`, translucent, looks like painted on the opaque `ground`.
QColor over(const QColor &top, const QColor &ground);

// `color` (painted on `ground` when translucent) where it reads on `ground` at `ratio` or more (4.5
// for text, 3 for a shape); otherwise the least shade of it towards black (on a light ground) or
// white (on a dark one) that does, so a colour the user chose (a calendar's) still reads as its
// own.
QColor readableOn(const QColor &color, const QColor &ground, double ratio = 4.5);

// The contrasts a colour aims at for what is drawn in it to pass 4.5:1 (text) and 3:1 (a
// symbol): antialiasing blends the thin strokes of small text and symbols into the ground,
// so few of their pixels, if any, show the colour itself (small text reaches about nine
// tenths of its contrast, the thin strokes of a 12-pixel symbol about two thirds).
inline constexpr double kTextAsDrawn = 5.4;
inline constexpr double kSymbolAsDrawn = 5.0;

} // namespace Theme
