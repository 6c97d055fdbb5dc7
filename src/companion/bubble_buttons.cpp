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
    // Tab reaches it once the panel is active; a click never moves focus to the panel.
    setFocusPolicy(Qt::TabFocus);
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
    if (hasFocus()) {
        painter.setPen(QPen(m_titleColour, 1.5));
        painter.drawRoundedRect(
            area.adjusted(2, 2, -2, -2), area.height() / 2 - 2, area.height() / 2 - 2);
    }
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
    // Tab reaches it once the panel is active; a click never moves focus to the panel.
    setFocusPolicy(Qt::TabFocus);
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
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_colour, 1.5));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
