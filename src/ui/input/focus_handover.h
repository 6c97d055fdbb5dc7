// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace FocusHandover
{

// Shows `arriving` in place of `leaving`. When the keyboard focus was inside `leaving` (the
// button just pressed there), `next` takes it first: left to Qt, it would move on to
// whatever control follows in the window, often in another part of it.
void replace(QWidget *leaving, QWidget *arriving, QWidget *next);

} // namespace FocusHandover
