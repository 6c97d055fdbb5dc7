// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures the pages drew, kept while they show: the companion's cut frames, the
// decoded still pictures, the scaled copies, the tinted symbols and Qt's pixmap cache; and
// the date formats of the pages' date lines; and the fonts' engines, with the glyphs
// they drew.
namespace ArtworkCaches
{

// Lets go of all of them once the window is closed (each is made again when next drawn).
// They are a few large blocks among the heap's small ones: the caller trims the heap
// after, or the freed memory stays with the process.
void release();

} // namespace ArtworkCaches
