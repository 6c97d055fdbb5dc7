#pragma once

#include <QString>
#include <QStringView>

// Lengths as the user sees them: extended grapheme clusters, so a family emoji joined
// by zero-width joiners, a flag or a letter with its combining marks is one character.
// ICU's break rules are used because Qt 6.4's own tables split some emoji sequences.
namespace Graphemes
{

qsizetype count(QStringView text);

// The first `n` characters of `text` (all of it when it is shorter); never cuts a
// character in half.
QString prefix(const QString &text, qsizetype n);

} // namespace Graphemes
