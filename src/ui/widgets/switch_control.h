// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

class QBoxLayout;

// An on/off switch in the theme's accent colour; checkable, keyboard operable.
class SwitchControl : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchControl(QWidget *parent = nullptr);

    // Adds a row to `into`: `text` in the body style, wrapping, then the switch at the row's
    // end, named by the text for a screen reader. Returns the switch.
    static SwitchControl *addRow(QBoxLayout *into, const QString &text);

    // A 38 × 22 track with room around it for the focus ring.
    QSize sizeHint() const override { return { 44, 28 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
