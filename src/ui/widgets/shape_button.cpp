// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/shape_button.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

#include "ui/input/accessible_controls.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"

namespace
{
// Gap after the leading symbol (when there is text) and before the trailing one, used alike by
// sizeHint and paintEvent.
constexpr int kShapeIconGap = 6;
}

// Starts with the ink foreground and Look's defaults: no fill, no stroke, a capsule.
ShapeButton::ShapeButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    AccessibleControls::install();
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_look.foreground = Theme::ink();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ShapeButton::setLook(const Look &look)
{
    // Pages set their looks on every refresh: a repaint only for a new one.
    if (look == m_look)
        return;
    m_look = look;
    update();
}

// No comparison here: it always repaints, and once set the disabled look is kept.
void ShapeButton::setDisabledLook(const Look &look)
{
    m_disabledLook = look;
    update();
}

void ShapeButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void ShapeButton::setTrailingSymbol(const QString &symbol)
{
    if (symbol == m_trailing)
        return;
    m_trailing = symbol;
    updateGeometry();
    update();
}

// Only asks the layout for a new size; painting centres the content in whatever size the button
// gets.
void ShapeButton::setPadding(int horizontal, int vertical)
{
    m_padH = horizontal;
    m_padV = vertical;
    updateGeometry();
}

// E.g. text 50 px, a 16 px line, a symbol and a trailing symbol: 50 + 16 + 6 + 12 + 6 = 90, plus
// 24 of padding = 114 by 16 + 12 = 28.
QSize ShapeButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(text());
    const int iconSide = fm.height();
    if (!m_symbol.isEmpty())
        w += iconSide + (text().isEmpty() ? 0 : kShapeIconGap);
    if (!m_trailing.isEmpty())
        w += iconSide * 3 / 4 + kShapeIconGap;
    return { w + 2 * m_padH, fm.height() + 2 * m_padV };
}

QSize ShapeButton::minimumSizeHint() const
{
    // Never shrinks below its ideal size.
    return sizeHint();
}

void ShapeButton::enterEvent(QEnterEvent *event)
{
    // The hover flag drives the faint overlay drawn in paintEvent.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ShapeButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ShapeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The disabled look replaces the normal one only when it was set; otherwise the normal look is
    // used with its foreground faded to 40% below.
    const bool ownDisabledLook = !isEnabled() && m_disabledLook;
    const Look &look = ownDisabledLook ? *m_disabledLook : m_look;
    // A negative radius makes a capsule: a 28 px button gives a 27 px box and a radius of 13.5.
    const qreal radius = look.radius < 0 ? box.height() / 2 : look.radius;
    QColor fill = look.fill;
    // Pressing darkens only a visible fill; a transparent one gets only the overlay below.
    if (isDown() && fill.alpha() > 0)
        fill = fill.darker(112);
    painter.setPen(look.stroke.alpha() > 0 ? QPen(look.stroke, look.strokeWidth) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    // The overlay is drawn over the fill, darker when pressed than on hover, and never on a
    // disabled button.
    if ((m_hover || isDown()) && isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withAlpha(Theme::ink(), isDown() ? 0.08 : 0.04));
        painter.drawRoundedRect(box, radius, radius);
    }
    if (hasFocus() && focusPolicy() != Qt::NoFocus)
        FocusRing::paint(
            painter, QRectF(rect()), radius, FocusRing::colourOn(look.fill, look.foreground));

    QColor fg = look.foreground;
    if (!isEnabled() && !ownDisabledLook)
        fg = Theme::withAlpha(fg, 0.4);
    const QFontMetrics fm(font());
    // Content is measured again with the drawn symbol size (2 px under the line) and centred, so
    // any room the hint leaves splits evenly between both sides.
    const int iconSide = fm.height() - 2;
    int contentWidth = fm.horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        contentWidth += iconSide + (text().isEmpty() ? 0 : kShapeIconGap);
    if (!m_trailing.isEmpty())
        contentWidth += iconSide * 3 / 4 + kShapeIconGap;
    int x = (width() - contentWidth) / 2;
    if (!m_symbol.isEmpty()) {
        painter.drawPixmap(QRect(x, (height() - iconSide) / 2, iconSide, iconSide),
            Symbols::pixmap(m_symbol, iconSide, fg, devicePixelRatioF()));
        x += iconSide + (text().isEmpty() ? 0 : kShapeIconGap);
    }
    painter.setFont(font());
    painter.setPen(fg);
    const int textWidth = fm.horizontalAdvance(text());
    // The text box starts at x, just past the symbol and gap, and is a little wider than the text.
    painter.drawText(
        QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_trailing.isEmpty()) {
        // The trailing symbol is three quarters of the leading one's side, one gap after the text,
        // centred vertically.
        const int side = iconSide * 3 / 4;
        painter.drawPixmap(QRect(x + textWidth + kShapeIconGap, (height() - side) / 2, side, side),
            Symbols::pixmap(m_trailing, side, fg, devicePixelRatioF()));
    }
}
