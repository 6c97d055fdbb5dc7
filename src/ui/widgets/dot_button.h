// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

// One dot of a row that picks which of a few things shows (the inspiration quotes): an
// 8 px dot, the accent when checked, in a square with room around it for the focus ring,
// which a ring drawn on the dot itself would leave unreadable.
class DotButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit DotButton(QWidget *parent = nullptr);

    static constexpr int kDot = 8;
    static constexpr int kSide = 16;

    // How the dot looks while not checked: a fill, and a stroke of `strokeWidth`.
    void setUncheckedLook(
        const QColor &fill, const QColor &stroke = Qt::transparent, qreal strokeWidth = 0);

    QSize sizeHint() const override { return { kSide, kSide }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 0;
};
