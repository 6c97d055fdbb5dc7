/*
 * Builds the card's inset, zero-spacing layout, holding the optional content widget, and paints
 * its rounded surface with a thin outline.
 */
#include "ui/card.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/theme.h"

Card::Card(QWidget *content, QWidget *parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(kInset, kInset, kInset, kInset);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (content)
        m_layout->addWidget(content);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px pen falls on whole pixels and the border is not clipped at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::withAlpha(Theme::outline(), 0.65), 1));
    painter.setBrush(Theme::surface());
    painter.drawRoundedRect(box, kRadius, kRadius);
}
