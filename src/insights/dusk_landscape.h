// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QRectF>
#include <QWidget>

class QPainter;

// The inspiration card's painted dusk: a sky, a glowing sun and three ridges, drawn from
// fixed proportions at any size.
namespace DuskLandscape
{

// A closed ridge from the bottom-left corner through `points` (fractions of width and
// of height measured downwards) to the bottom-right corner.
QPainterPath mountain(qreal width, qreal height, const QList<QPair<double, double>> &points);

void paint(QPainter &painter, const QRectF &area);

} // namespace DuskLandscape

// The picture of the inspiration card: the landscape with the quote in front of it,
// clipped to its rounded shape so a long quote is cut off rather than growing it.
class QuotePicture : public QWidget
{
    Q_OBJECT
public:
    explicit QuotePicture(QWidget *parent = nullptr);

    void setQuote(const QString &quote);

    static constexpr int kHeight = 180;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_quote;
};
