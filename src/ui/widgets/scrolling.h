// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QScrollArea;
class QWidget;

namespace Scrolling
{

// A frameless scroll area over `content`, both showing what is behind them, that takes
// no focus itself (Tab goes to what it holds). Sheets and forms scroll only vertically.
QScrollArea *area(QWidget *content, Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded,
    Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAlwaysOff);

} // namespace Scrolling
