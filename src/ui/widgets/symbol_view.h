// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// One symbol at a pixel size, centred in a fixed frame, optionally on a tinted circle or
// rounded rectangle (badges, row icons).
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString &symbol, int pixels, const QColor &color, QSize frame = {},
        QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setColor(const QColor &color);
    // A fill behind the symbol: radius < 0 draws a circle (or capsule).
    void setBackground(const QColor &fill, qreal radius = -1);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_pixels;
    QColor m_color;
    QSize m_frame;
    QColor m_fill = Qt::transparent;
    qreal m_radius = -1;
};
