// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/focus_order.h"

#include <QWidget>

namespace FocusOrder
{

QWidget *placeAfter(QWidget *anchor, QWidget *part)
{
    QWidget *before = anchor;
    // findChildren walks the whole subtree, grandchildren included, in creation order; labels and
    // frames, which Tab never reaches, are left out of the chain.
    for (QWidget *control : part->findChildren<QWidget *>())
        if (control->focusPolicy() & Qt::TabFocus) {
            QWidget::setTabOrder(before, control);
            before = control;
        }
    return before;
}

} // namespace FocusOrder
