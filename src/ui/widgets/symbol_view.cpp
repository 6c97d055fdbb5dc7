// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/symbol_view.h"

#include <QPainter>

#include "ui/theme/symbols.h"

// With no valid frame, the symbol gets two pixels of margin on each side: 13 pixels and no frame
// give a 17 × 17 widget.
SymbolView::SymbolView(
    const QString &symbol, int pixels, const QColor &color, QSize frame, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_pixels(pixels)
    , m_color(color)
    , m_frame(frame.isValid() ? frame : QSize(pixels + 4, pixels + 4))
{
    setFixedSize(m_frame);
    // Mouse events go to the widget beneath, so clicking the icon acts on the row or button under
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString &symbol)
{
    // Each setter returns early on an unchanged value, so repeated refreshes ask for no repaint.
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void SymbolView::setBackground(const QColor &fill, qreal radius)
{
    if (fill == m_fill && radius == m_radius)
        return;
    m_fill = fill;
    m_radius = radius;
    update();
}

QSize SymbolView::sizeHint() const
{
    return m_frame;
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        const QRectF box = rect();
        // A negative radius takes half the shorter side: 12 in a 40 × 24 frame, which draws a
        // capsule, and a circle in a square frame.
        const qreal r = m_radius < 0 ? std::min(box.width(), box.height()) / 2 : m_radius;
        painter.drawRoundedRect(box, r, r);
    }
    const int side = m_pixels;
    // The symbol is centred with integer halves: a 13-pixel symbol in a 17-wide frame starts at
    // column 2. The pixmap is requested at the widget's device pixel ratio.
    const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawPixmap(target, Symbols::pixmap(m_symbol, side, m_color, devicePixelRatioF()));
}
