// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A plain container on a filled (and optionally stroked) rounded rectangle.
class TintedFrame : public QWidget
{
    Q_OBJECT
public:
    TintedFrame(const QColor &fill, qreal radius, QWidget *parent = nullptr);
    void setStroke(const QColor &stroke, qreal width = 1);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 1;
    qreal m_radius;
};
