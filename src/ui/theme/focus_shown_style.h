#pragma once

#include <QProxyStyle>

// The application's style: Fusion, with the kit's focus ring on Qt's own controls. Fusion
// marks the focus of a combo box, a spin box or a button only with a faint 1 px outline,
// and only after a Tab; here every one of them, and every focus rectangle (check boxes,
// tool buttons), shows the kit's 2 px ring while it has the focus.
class FocusShownStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes `base` (Fusion when null).
    explicit FocusShownStyle(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;
};
