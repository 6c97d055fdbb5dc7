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
