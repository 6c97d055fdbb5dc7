// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The application's style: Fusion, with the kit's focus ring on Qt's own controls. Fusion
// marks the focus of a combo box, a spin box or a button only with a faint 1 px outline,
// and only after a Tab, and a slider's only by its handle's shade; here every one of them,
// every framed text field and text area, and
// every focus rectangle (check boxes, tool buttons), shows the kit's 2 px ring while it has
// the focus. A field with the form's look (`FormField`) draws its ring in its style sheet,
// and a frameless one takes `FocusRing::showOn`.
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
    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};
