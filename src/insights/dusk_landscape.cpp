// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/dusk_landscape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>

#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"

namespace
{

// Builds a colour from red, green and blue fractions between 0 and 1, then sets the opacity as
// alpha, so rgb(0, 0, 0, 0.42) is black at 42% opacity and leaving out the opacity gives an opaque
// colour.
QColor rgb(double r, double g, double b, double opacity = 1)
{
    QColor color = QColor::fromRgbF(float(r), float(g), float(b));
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

namespace DuskLandscape
{

// Starts at the bottom-left corner and scales each point in order, so (0.66, 0.34) in a 400 by 180
// area lands at (264, 61.2). It then runs to the bottom-right corner and closes, so filling the
// path covers everything below the ridge line. An empty list leaves only the bottom edge, which
// encloses no area.
QPainterPath mountain(qreal width, qreal height, const QList<QPair<double, double>> &points)
{
    QPainterPath path(QPointF(0, height));
    for (const auto &[x, y] : points)
        path.lineTo(width * x, height * y);
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// Paints back to front, each layer over the last: sky, glow, the far translucent ridge, the middle
// ridge, the darkest near ridge, then the shade. The save and restore pair keeps the translation,
// pen and brush from reaching the caller, which goes on drawing with the same painter.
void paint(QPainter &painter, const QRectF &area)
{
    const qreal w = area.width();
    const qreal h = area.height();
    painter.save();
    // Translating to the area's corner lets every layer below work in coordinates from 0 to w and
    // 0 to h.
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The gradient runs diagonally from the top-left to the bottom-right corner.
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, rgb(0.30, 0.26, 0.28));
    sky.setColorAt(0.5, rgb(0.66, 0.39, 0.23));
    sky.setColorAt(1, rgb(0.16, 0.22, 0.24));
    painter.fillRect(QRectF(0, 0, w, h), sky);

    // The blurred glow: a 100-point circle softened by a 24-point blur, approximated by a
    // radial fall-off out to the blur's reach.
    const QPointF sun(w / 2 + 0.3 * w, h / 2 - 0.3 * h);
    constexpr qreal kRadius = 50;
    constexpr qreal kBlur = 24;
    // The sun sits at (0.8 w, 0.2 h), and the gradient reaches 50 + 24 = 74 points from it.
    QRadialGradient glow(sun, kRadius + kBlur);
    QColor orange = Theme::orange();
    orange.setAlphaF(0.32f);
    // The clear end keeps the same hue, so the fade only lowers opacity instead of drifting toward
    // another colour.
    QColor clear = orange;
    clear.setAlphaF(0);
    glow.setColorAt(0, orange);
    // The solid core ends at (50 − 24) / (50 + 24) = 26 / 74, about 0.35, so the orange stays full
    // out to 26 points and fades to nothing at 74.
    glow.setColorAt((kRadius - kBlur) / (kRadius + kBlur), orange);
    glow.setColorAt(1, clear);
    painter.setBrush(glow);
    painter.drawEllipse(sun, kRadius + kBlur, kRadius + kBlur);

    // The far ridge is 75% opaque, so the sky and glow still show through it.
    painter.setBrush(rgb(0.14, 0.19, 0.20, 0.75));
    painter.drawPath(mountain(w, h,
        { { 0, 0.55 }, { 0.18, 0.43 }, { 0.40, 0.62 }, { 0.66, 0.34 }, { 0.84, 0.42 },
            { 1, 0.29 } }));
    painter.setBrush(rgb(0.06, 0.12, 0.13));
    painter.drawPath(mountain(
        w, h, { { 0, 0.74 }, { 0.22, 0.62 }, { 0.46, 0.76 }, { 0.72, 0.51 }, { 1, 0.59 } }));
    painter.setBrush(rgb(0.035, 0.075, 0.074));
    painter.drawPath(mountain(
        w, h, { { 0, 0.95 }, { 0.28, 0.86 }, { 0.57, 0.99 }, { 0.85, 0.72 }, { 1, 0.80 } }));

    // Laid over everything, this shade darkens the picture from 5% at the top to 42% at the
    // bottom.
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, rgb(0, 0, 0, 0.05));
    shade.setColorAt(1, rgb(0, 0, 0, 0.42));
    painter.fillRect(QRectF(0, 0, w, h), shade);
    painter.restore();
}

} // namespace DuskLandscape

// The picture is always 180 high and stretches sideways, but never gets narrower than 120.
QuotePicture::QuotePicture(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(120);
}

void QuotePicture::setQuote(const QString &quote)
{
    // An unchanged quote neither repaints nor changes the accessible name, which is the quote
    // itself so a screen reader reads the painted text.
    if (quote == m_quote)
        return;
    m_quote = quote;
    setAccessibleName(quote);
    update();
}

void QuotePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The clip is set before the landscape is painted, so the sky, the ridges and any overflowing
    // quote are all cut to the rounded corners.
    shape.addRoundedRect(QRectF(rect()), Theme::Radius::inset, Theme::Radius::inset);
    painter.setClipPath(shape);
    DuskLandscape::paint(painter, QRectF(rect()));

    constexpr int kPadding = 20;
    constexpr int kSymbol = 26;
    constexpr int kSpacing = 12;
    const QPixmap mark = Symbols::pixmap(QStringLiteral("quote.opening"), kSymbol,
        Theme::withAlpha(Qt::white, 0.35), devicePixelRatioF());
    const QFont font = Theme::font(Theme::TextSize::art);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    // The text starts at 20 + 26 + 12 = 58. At a width of 300 it gets 300 − 58 − 20 = 222 points,
    // and it never gets less than 10.
    const qreal textLeft = kPadding + kSymbol + kSpacing;
    const qreal textWidth = std::max<qreal>(10, width() - textLeft - kPadding);

    // The quote wraps to the width left and keeps its full height; the stack is centred
    // vertically, so a quote taller than the picture runs past both rounded edges.
    QTextLayout layout(m_quote, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    constexpr qreal kLineSpacing = 5;
    int lines = 0;
    // Each line is given the full text width and placed at the running y. The y then moves down by
    // the line's height plus 5.
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        line.setPosition(QPointF(0, y));
        y += line.height() + kLineSpacing;
        ++lines;
    }
    layout.endLayout();
    // The spacing after the last line is taken back off. If no line was created, the text height
    // is 0.
    const qreal textHeight = lines > 0 ? y - kLineSpacing : 0;
    const qreal stackHeight = std::max<qreal>(textHeight, kSymbol);
    const qreal top = (height() - stackHeight) / 2;
    // The mark and the first line share the same top, with the mark on the left padding and the
    // text to its right.
    painter.drawPixmap(QPointF(kPadding, top), mark);
    layout.draw(&painter, QPointF(textLeft, top));
}
