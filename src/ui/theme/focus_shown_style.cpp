#include "ui/theme/focus_shown_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/theme/focus_ring.h"

namespace
{

constexpr qreal kRadius = 4;

bool focused(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

void ring(QPainter *painter, const QRect &rect)
{
    FocusRing::paint(*painter, QRectF(rect), kRadius);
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
}

void FocusShownStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButtonBevel && focused(option))
        ring(painter, option->rect);
}

void FocusShownStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    const bool ringed = (control == CC_ComboBox || control == CC_SpinBox) && focused(option);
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
