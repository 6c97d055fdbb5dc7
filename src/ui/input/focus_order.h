// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Where a part built after the rest of its page goes in the Tab order: Qt appends a new
// widget's controls to the end of the window's chain, so rows rebuilt on a refresh would
// come after everything below them.
namespace FocusOrder
{

// Puts the controls inside `part` that Tab reaches right after `anchor`, in the order they
// were made; returns the last of them (`anchor` when there is none), for the next part.
QWidget *placeAfter(QWidget *anchor, QWidget *part);

} // namespace FocusOrder
