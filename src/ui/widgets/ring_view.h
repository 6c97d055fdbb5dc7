// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QPainter;
class QVBoxLayout;

namespace Rings
{

// A progress fraction for a ring: value / goal capped at 1; 0 when the goal is below 1.
double fraction(double value, double goal);

// One ring: a full track circle and a progress arc from 12 o'clock clockwise.
struct Ring {
    qreal diameter = 0;
    qreal lineWidth = 8;
    double fraction = 0; // clamped to 0…1 when drawn
    QColor color;
    QColor track;

    bool operator==(const Ring &) const = default;
};

// Draws a ring centred at `centre`; the stroke is centred on the circle of `diameter`,
// so half the line width lies outside it. The arc is in the ring's colour or, when
// `sweepFrom` is valid, in a sweep from that colour at its start to the ring's colour.
void draw(QPainter &painter, QPointF centre, const Ring &ring, const QColor &sweepFrom = {});

} // namespace Rings

// Concentric rings in a fixed square, with a layout in the middle for texts.
class RingView : public QWidget
{
    Q_OBJECT
public:
    explicit RingView(int side, QWidget *parent = nullptr);

    void setRings(const QList<Rings::Ring> &rings);
    QVBoxLayout *centerLayout() const { return m_center; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Rings::Ring> m_rings;
    QVBoxLayout *m_center;
};
