#pragma once

class QAbstractButton;
class QWidget;

namespace FocusHandover
{

// Shows `arriving` in place of `leaving`. When the keyboard focus was inside `leaving` (the
// button just pressed there), `next` takes it first: left to Qt, it would move on to
// whatever control follows in the window, often in another part of it.
void replace(QWidget *leaving, QWidget *arriving, QWidget *next);

// Enables or disables `button`. A button disabled while it has the keyboard focus (a
// stepper's at its limit, just pressed) hands the focus to `holder`, the control it is part
// of: left to Qt, the focus would move on to the next button, which the next Space presses.
void setEnabled(QAbstractButton *button, bool enabled, QWidget *holder);

} // namespace FocusHandover
