// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pill.h"

#include <QPainter>

#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"

namespace
{
// Paddings and the symbol-to-text gap, shared by sizeHint and paintEvent so the drawing fills the
// hinted size.
constexpr int kPadH = 10;
constexpr int kPadV = 6;
constexpr int kGap = 5;
} // namespace

// An empty icon name falls back to the same default symbol as the header's default argument.
Pill::Pill(const QString &label, const QString &icon, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_icon(icon.isEmpty() ? QStringLiteral("sparkle") : icon)
{
    setFont(Theme::font(Theme::TextSize::subheadline, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

QSize Pill::sizeHint() const
{
    const QFontMetrics fm(font());
    // Hinted for a symbol a full line tall (paintEvent draws it 2 px smaller): with a line of 15
    // and a 40 px label, 20 + 15 + 5 + 40 = 80 by 12 + 15 = 27.
    const int iconSide = fm.height();
    return { kPadH * 2 + iconSide + kGap + fm.horizontalAdvance(m_label), kPadV * 2 + fm.height() };
}

void Pill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Half the height as radius makes both ends semicircles.
    const qreal radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(Theme::accent(), 0.09));
    painter.drawRoundedRect(box, radius, radius);
    const QFontMetrics fm(font());
    const int iconSide = fm.height() - 2;
    const int top = (height() - iconSide) / 2;
    painter.drawPixmap(QRect(kPadH, top, iconSide, iconSide),
        Symbols::pixmap(m_icon, iconSide, Theme::accent(), devicePixelRatioF()));
    painter.setPen(Theme::accent());
    painter.setFont(font());
    painter.drawText(QRect(kPadH + iconSide + kGap + 1, 0, width(), height()),
        Qt::AlignVCenter | Qt::AlignLeft, m_label);
}
