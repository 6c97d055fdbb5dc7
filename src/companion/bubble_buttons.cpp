// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/bubble_buttons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/input/accessible_controls.h"
#include "ui/theme/symbols.h"

CapsuleButton::CapsuleButton(
    const QString &title, QColor fill, QColor titleColour, const QFont &font, QWidget *parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_titleColour(titleColour)
{
    setText(title);
    setFont(font);
    AccessibleControls::install();
    setCursor(Qt::PointingHandCursor);
    // The panel never takes the keyboard; should a window manager activate it anyway, a
    // key typed for another window must not press a button here.
    setFocusPolicy(Qt::NoFocus);
}

void CapsuleButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void CapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(capsule, isDown() ? m_fill.darker(110) : m_fill);
    painter.setPen(m_titleColour);
    painter.setFont(font());
    painter.drawText(area.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine,
        fontMetrics().elidedText(text(), Qt::ElideRight, width() - 16));
}

SymbolButton::SymbolButton(const QString &symbol, int pixels, QColor colour, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_pixels(pixels)
    , m_colour(colour)
{
    AccessibleControls::install();
    setCursor(Qt::PointingHandCursor);
    // The panel never takes the keyboard; should a window manager activate it anyway, a
    // key typed for another window must not press a button here.
    setFocusPolicy(Qt::NoFocus);
}

void SymbolButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const qreal ratio = devicePixelRatioF();
    const QPixmap symbol = Symbols::pixmap(m_symbol, m_pixels, m_colour, ratio);
    const QSizeF size = QSizeF(symbol.size()) / symbol.devicePixelRatio();
    painter.drawPixmap(
        QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), symbol);
}
