// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/focus_shown_style.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include <algorithm>

#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"

namespace
{

constexpr qreal kRadius = 4;
constexpr int kRingWidth = 2;

bool focused(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

void ring(QPainter *painter, const QRect &rect)
{
    FocusRing::paint(*painter, QRectF(rect), kRadius);
}

bool editableText(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return false;
}

// A frameless text area's text covers the area's own surface, so it rings over its text
// through `FocusRing::showOn` instead; a ring here too would double it.
bool framedText(const QStyleOption *option, const QWidget *widget)
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    return editableText(widget) && frame && frame->frameShape != QFrame::NoFrame;
}

} // namespace

FocusShownStyle::FocusShownStyle(QStyle *base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void FocusShownStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        // Fusion's own is a faint outline at a quarter of the highlight's strength.
        if (focused(option))
            ring(painter, option->rect.adjusted(-1, -1, 1, 1));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A text field's own frame only turns the highlight's colour; one inside a spin box or
    // a combo box has none, and the control around it rings instead.
    if (element == PE_PanelLineEdit && focused(option))
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && frame->lineWidth > 0)
            ring(painter, option->rect);
}

int FocusShownStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    // A text area's text is drawn by the area inside its frame, over a 1 px frame's inner
    // half of the ring: the frame takes the ring's whole width.
    if (metric == PM_DefaultFrameWidth && editableText(widget))
        return std::max(base, kRingWidth);
    return base;
}

void FocusShownStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if ((element == CE_PushButtonBevel || (element == CE_ShapedFrame && framedText(option, widget)))
        && focused(option))
        ring(painter, option->rect);
}

void FocusShownStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    // A slider too: Fusion shows its focus only by a 1 px change of the handle's colour.
    const bool ringed = (control == CC_ComboBox || control == CC_SpinBox || control == CC_Slider)
        && focused(option);
    if (!ringed) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Drawn as unfocused underneath, so Fusion's faint inner rectangle does not double the
    // ring.
    if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
        QStyleOptionComboBox plain = *combo;
        plain.state &= ~State_KeyboardFocusChange;
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    ring(painter, option->rect);
}

QIcon FocusShownStyle::standardIcon(
    StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // Every menu bar asks for the extension arrows at once, and every calendar widget for
    // the left and right ones as it is made. Fusion's are PNG files, and an icon reads a
    // file only after asking every image format plugin about it, which loads them all,
    // with their libraries, for the rest of the run.
    const Qt::LayoutDirection direction = option
        ? option->direction
        : (widget ? widget->layoutDirection() : QApplication::layoutDirection());
    QString name;
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton:
        name = direction == Qt::RightToLeft ? QStringLiteral("chevron.left")
                                            : QStringLiteral("chevron.right");
        break;
    case SP_ToolBarVerticalExtensionButton:
        name = QStringLiteral("chevron.down");
        break;
    // Absolute directions: the calendar widget swaps them itself for right-to-left.
    case SP_ArrowLeft:
        name = QStringLiteral("chevron.left");
        break;
    case SP_ArrowRight:
        name = QStringLiteral("chevron.right");
        break;
    default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
    const QPalette palette
        = option ? option->palette : (widget ? widget->palette() : QApplication::palette());
    return Symbols::icon(name, palette.color(QPalette::ButtonText));
}
