// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

class QBoxLayout;

// A plain-style button whose label is a whole layout of child widgets: a click anywhere
// in its rectangle, empty space included, activates it. Children take no mouse events.
class AreaButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit AreaButton(QWidget *parent = nullptr);

    // Lays `layout` out as the label; children added later must be made mouse-transparent
    // with `adopt`.
    void setContentLayout(QBoxLayout *layout);
    static void adopt(QWidget *child);

    // An optional rounded fill behind the label.
    void setFill(const QColor &fill, qreal radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    QColor m_fill = Qt::transparent;
    qreal m_radius = 0;
};
