#pragma once

#include <QString>

// Text Kelvo did not write (a calendar's event, a document edited elsewhere, a server's
// words), made safe for Kelvo's own layout: its look cannot be steered and its length
// cannot hold the window's thread. The whole text stays where it is edited.
namespace OutsideText
{

// Titles shown on one or two lines: far more than any row shows.
constexpr qsizetype kTitleMaximum = 2000;
// Messages shown whole, scrolling when long.
constexpr qsizetype kMessageMaximum = 4000;

// Without format characters: direction overrides, embeddings and isolates, direction
// marks and invisible separators, which would let "gnp.exe" show as "exe.png". The
// joiners stay (they join emoji and some scripts' letters and reorder nothing).
QString withoutFormatCharacters(const QString &text);

// The text as shown: format characters out, at most `maximum` characters, ending in
// "…" when cut (a character outside the Basic Multilingual Plane is never split).
QString shown(const QString &text, qsizetype maximum);

} // namespace OutsideText
