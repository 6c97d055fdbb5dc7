// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/dot_button.h"

#include <QPainter>

#include "ui/input/accessible_controls.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"

// The dot is kDot (8 px) inside a kSide (16 px) square, which leaves a 4 px band on each side
// where FocusRing::paint can draw without covering the dot.
DotButton::DotButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_fill(Theme::withAlpha(Theme::ink(), 0.15))
{
    AccessibleControls::install();
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kSide, kSide);
}

void DotButton::setUncheckedLook(const QColor &fill, const QColor &stroke, qreal strokeWidth)
{
    m_fill = fill;
    m_stroke = stroke;
    m_strokeWidth = strokeWidth;
    update();
}

void DotButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With kSide 16 and kDot 8 the inset is 4, so the dot is the 8 px square centred in the 16 px
    // widget.
    const qreal inset = (kSide - kDot) / 2.0;
    const QRectF dot = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawEllipse(dot);
    } else {
        // The stroke is centred on the ellipse's outline, so shrinking the path by half its width
        // keeps the stroke inside the 8 px square; a 2 px stroke leaves a 6 px path.
        const qreal half = m_strokeWidth / 2;
        // A fully transparent stroke, the default, draws no pen at all.
        painter.setPen(m_stroke.alpha() > 0 ? QPen(m_stroke, m_strokeWidth) : Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(dot.adjusted(half, half, -half, -half));
    }
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), kSide / 2.0);
}
