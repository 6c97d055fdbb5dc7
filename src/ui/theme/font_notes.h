// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt notes on standard error each family of a font's list it passes over for a script that
// needs OpenType shaping ("OpenType support missing for "Noto Sans", script 19", 19 being
// Malayalam). Theme's lists put the Latin and the emoji family first and the Indic ones
// after them, so every Malayalam, Tamil, Telugu or Hindi text passes over the first two on
// its way to the family that draws it: the note says nothing is wrong. Their glyphs would
// be missing only if no family had them, which shows on screen and not in these notes.
namespace FontNotes
{

// Drops those notes from the messages of the process and passes every other message on
// to the handler that was in place. Once per process; later calls do nothing.
void quietSkippedFamilies();

} // namespace FontNotes
