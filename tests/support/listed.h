// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Whether a screen reader lists `widget` under `root` now or on the event loop's next
// turn: a widget added to a shown layout appears on that turn, so only one hidden on
// purpose (by its own hide() or an ancestor's below `root`) stays out.
inline bool listedUnder(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    return true;
}
