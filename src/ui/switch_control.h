#pragma once

#include <QAbstractButton>

// An on/off switch in the theme's accent colour; checkable, keyboard operable.
class SwitchControl : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchControl(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 38, 22 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
