// SPDX-License-Identifier: GPL-3.0-or-later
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

// At most `maximum` characters of the text as written, a character outside the Basic
// Multilingual Plane never split: what a field that holds `maximum` keeps of a longer
// text written elsewhere.
QString kept(const QString &text, qsizetype maximum);

// The text as an accessible name or description carries it: shown(text, maximum) on one
// line, line breaks and tabs a space and every other control character (ESC, BEL, DEL,
// C1) gone, so a screen reader neither reads them nor passes them on; empty when nothing
// of it shows (visible()).
QString named(const QString &text, qsizetype maximum);

// The text as a title shows it, and as it stands in an accessible name:
// named(text, kTitleMaximum).
QString title(const QString &text);

// Whether anything of the text shows: false for a text of only spaces, line breaks,
// control and format characters, joiners and the fillers fonts draw blank.
bool visible(QStringView text);

// `text` with a zero-width space after every `run`th user-perceived character of an
// unbroken word longer than that, so that it wraps within any width. Never inside a
// character (an emoji's surrogate pair, a letter and its vowel signs), nor after a
// virama, where it would split a conjunct.
QString breakable(const QString &text, int run = 12);

// Longest outside text a log line carries.
constexpr qsizetype kLoggedMaximum = 200;

// The text as a log line may carry it: control characters (C0, DEL, C1) and format
// characters (direction overrides and marks, zero-width ones) written as \xNN or \u{NNNN}
// and a backslash as \\, so a file name cannot forge a line, colour a terminal or reorder
// what follows; at most kLoggedMaximum characters, ending in "…" when cut.
QString logged(const QString &text);

} // namespace OutsideText
