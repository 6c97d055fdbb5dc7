// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Lengths as the user sees them: extended grapheme clusters, so a family emoji joined
// by zero-width joiners, a flag or a letter with its combining marks is one character.
// ICU's break rules are used because Qt 6.4's own tables split some emoji sequences.
namespace Graphemes
{

qsizetype count(QStringView text);

// count(text), given that `previous` held `previousCount` characters: only the part that
// differs, and the characters around it, are walked again, so a keystroke in a long
// text costs what its neighbourhood costs.
qsizetype recount(QStringView previous, qsizetype previousCount, QStringView text);

// Whether a character ends at `at` whatever text stands around it: at either end, or
// between two letters, digits, punctuation marks, symbols or spaces that no rule joins
// (no mark, joiner, surrogate, control, Hangul jamo or prepended sign). False where a
// boundary only may be.
bool alwaysBreaks(QStringView text, qsizetype at);

// The last character boundary of `text` at or before `at` and after `from`, found by
// walking back no further than `from`; `from` when there is none.
qsizetype boundaryAtOrBefore(QStringView text, qsizetype at, qsizetype from);

// The first `n` characters of `text` (all of it when it is shorter); never cuts a
// character in half.
QString prefix(const QString &text, qsizetype n);

} // namespace Graphemes
