// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace Ui
{

// Labels show text as written but for format characters (direction overrides and
// the like), which text from outside could use to disguise itself, and up to a length
// that lays out at once (OutsideText::shown).
// A text label in a font and colour; `wrap` lets it take as many lines as it needs
// within the width it is given (a word longer than that width is clipped).
QLabel *label(const QString &text, const QFont &font, const QColor &color, bool wrap = false,
    QWidget *parent = nullptr);

// Sets a label's text only when it changed (pages update in place every second).
void setText(QLabel *label, const QString &text);

// Qt shows a tooltip as rich text when the text itself looks like markup, and would then
// load the images it names; every tooltip is set here, so one from outside (a calendar's
// location, the user's name) always shows as written. Unchanged when Qt would show it as
// plain text anyway, else escaped into a paragraph that keeps its spaces and lines, so
// it reads the same.
QString plainToolTip(const QString &text);
// A tooltip shows a few lines: at most this many characters (about seven lines of a
// tooltip's width) and this many lines, so it always fits a small screen.
constexpr qsizetype kToolTipMaximum = 500;
constexpr qsizetype kToolTipLines = 8;
// What a tooltip shows of `text`: its start cut to those bounds, ending in "…" when cut,
// without format characters or control characters other than line breaks and tabs;
// empty when nothing of it would show (spaces, joiners), so no empty tooltip comes up.
QString toolTipShown(const QString &text);
// The tooltip that shows `text` as written: toolTipShown(text), so hovering lays out
// a few lines and no direction override is followed, a long unbroken word breakable, so
// Qt wraps it within the screen, and plain (plainToolTip).
QString toolTipText(const QString &text);
// Sets `widget`'s tooltip to toolTipText(text); a screen reader, which reads the tooltip
// where there is no description, is given the cut text on one line (OutsideText::named),
// not its escaped or breakable form.
void setToolTip(QWidget *widget, const QString &text);

} // namespace Ui
