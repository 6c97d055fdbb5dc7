// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/focus_handover.h"

#include <QApplication>
#include <QWidget>

void FocusHandover::replace(QWidget *leaving, QWidget *arriving, QWidget *next)
{
    const QWidget *focused = QApplication::focusWidget();
    // Read before any visibility changes: once `leaving` is hidden, Qt has already moved the focus
    // on, and it would no longer be found inside `leaving`.
    const bool handOver = leaving->isVisible() && focused && leaving->isAncestorOf(focused);
    arriving->setVisible(true);
    if (handOver && next)
        next->setFocus(Qt::OtherFocusReason);
    // Hidden last, when `next` already holds the focus, so Qt has no focus of its own left to pass
    // on.
    leaving->setVisible(false);
}
