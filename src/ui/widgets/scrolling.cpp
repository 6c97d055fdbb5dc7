// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/scrolling.h"

#include <QScrollArea>

namespace Scrolling
{

// widgetResizable makes the content follow the viewport's size; with autofill off on viewport and
// content, what lies behind shows through. The area has no parent: the caller places it.
QScrollArea *area(QWidget *content, Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal)
{
    auto *scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(horizontal);
    scroll->setVerticalScrollBarPolicy(vertical);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

} // namespace Scrolling
