// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/insight_widgets.h"

#include <QPainter>
#include <QPainterPath>

#include "insights/core/insight_texts.h"
#include "model/outside_text.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/ring_view.h"

namespace
{

// Centres a square pixmap that is `pixels` on a side on `centre`: a 13-point symbol at (20, 20)
// gets its top-left corner at (13.5, 13.5).
void drawSymbol(
    QPainter &painter, const QString &name, QPointF centre, int pixels, QColor color, qreal ratio)
{
    const QPixmap pixmap = Symbols::pixmap(name, pixels, color, ratio);
    painter.drawPixmap(QPointF(centre.x() - pixels / 2.0, centre.y() - pixels / 2.0), pixmap);
}

// Shortens the text with a trailing ellipsis to fit the box's width, then draws it centred
// sideways and aligned to the box's top.
void drawCentred(
    QPainter &painter, const QRectF &box, const QString &text, const QFont &font, QColor color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
        QFontMetrics(font).elidedText(text, Qt::ElideRight, int(box.width())));
}

} // namespace

namespace InsightsUi
{

InsightSymbolButton::InsightSymbolButton(
    const QString &symbol, int padding, qreal radius, QColor fill, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_padding(padding)
    , m_radius(radius)
    , m_fill(fill)
{
    // Strong focus makes the button reachable by both Tab and click, and paintEvent draws a focus
    // ring while it has focus.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize InsightSymbolButton::sizeHint() const
{
    // The symbol is always 13, so a padding of 8 gives a 29 by 29 button and a padding of 9 gives
    // 31 by 31.
    const int side = 13 + 2 * m_padding;
    return { side, side };
}

void InsightSymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_fill;
    // When pressed, the fill becomes ink at the fill's own alpha plus 0.06, whatever the fill's
    // hue: a transparent fill turns into ink at 0.06, and ink at 0.035 turns into ink at 0.095.
    if (isDown())
        fill = Theme::withAlpha(Theme::ink(), fill.alphaF() + 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The focus ring goes over the fill but under the symbol.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_radius);
    drawSymbol(painter, m_symbol, QRectF(rect()).center(), 13, Theme::ink(), devicePixelRatioF());
}

SummaryRing::SummaryRing(const QString &title, const QString &symbol, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_symbol(symbol)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Read, not operated: a screen reader finds it by its name, and Tab passes it by.
    setFocusPolicy(Qt::NoFocus);
    // Calling setFigures with zeros right away sets the accessible name and figures before any
    // real data arrives.
    setFigures(0, 0);
}

void SummaryRing::setFigures(std::int64_t count, std::int64_t goal)
{
    const QString figures = InsightTexts::ringFigures(count, goal);
    const double fraction = InsightTexts::ringFraction(count, goal);
    // Both the shown text and the ring fraction must be unchanged to skip the update. A change in
    // either renames the widget as "title, figures" and repaints it.
    if (figures == m_figures && fraction == m_fraction)
        return;
    m_figures = figures;
    m_fraction = fraction;
    setAccessibleName(m_title + QStringLiteral(", ") + m_figures);
    update();
}

QSize SummaryRing::sizeHint() const
{
    // The ring is 94 high, then come a gap of 9, 20 for the figures, a gap of 9 and 16 for the
    // title, for 148 in all.
    return { 120, 94 + 9 + 20 + 9 + 16 };
}

QSize SummaryRing::minimumSizeHint() const
{
    // The narrowest the widget can get is the ring's 94-point box, at the same height.
    return { 94, sizeHint().height() };
}

void SummaryRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring's centre is at half the width and at y = 47, halfway down the 94-point ring box.
    const QPointF centre(width() / 2.0, 47);
    // The stroke is centred on the circle, so the circle is 94 less one line width.
    Rings::draw(painter, centre, { 86, 8, m_fraction, m_color, Theme::withAlpha(m_color, 0.12) });
    drawSymbol(painter, m_symbol, centre, 28, m_color, devicePixelRatioF());
    const QFont figures = Theme::font(Theme::TextSize::figure, QFont::DemiBold);
    // The figures box starts at 94 + 9 = 103 and the title box at 94 + 9 + 22 + 7 = 132.
    drawCentred(painter, QRectF(0, 94 + 9, width(), 22), m_figures, figures, Theme::ink());
    drawCentred(painter, QRectF(0, 94 + 9 + 22 + 7, width(), 18), m_title, Theme::body(),
        Theme::secondary());
}

TaskColumn::TaskColumn(QWidget *parent)
    : QWidget(parent)
{
    // The column is fixed at 34 by 82 + 8 + 14 + 8 + 14 = 126.
    setFixedSize(sizeHint());
}

QSize TaskColumn::sizeHint() const
{
    return { kWidth, kTrack + 8 + 14 + 8 + 14 };
}

void TaskColumn::setDay(const InsightDay &day, const QString &weekday, const QString &label)
{
    // The bar height is worked out once here, scaled to the 82-point track, so paintEvent only has
    // to draw it.
    m_bar = InsightTexts::taskBarHeight(day, kTrack);
    m_weekday = weekday;
    m_figures = InsightTexts::taskColumnFigures(day);
    setAccessibleName(label);
    update();
}

void TaskColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The 26-wide track is centred in the 34-wide column, at x = 4.
    const QRectF track((kWidth - 26) / 2.0, 0, 26, kTrack);
    painter.setBrush(Theme::withAlpha(Theme::ink(), 0.04));
    painter.drawRoundedRect(track, Theme::Radius::bar, Theme::Radius::bar);
    // A bar of zero height is not drawn. Any other bar grows upward from the track's bottom.
    if (m_bar > 0) {
        const QRectF bar(track.left(), track.bottom() - m_bar, track.width(), m_bar);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, Theme::accent());
        fill.setColorAt(1, Theme::withAlpha(Theme::accent(), 0.6));
        painter.setBrush(fill);
        // The corner radius is capped at half the bar's height, so a bar 6 high gets a radius of
        // at most 3 and its rounded ends never overlap.
        const qreal radius = std::min<qreal>(Theme::Radius::bar, m_bar / 2);
        painter.drawRoundedRect(bar, radius, radius);
    }
    // The label boxes reach 6 past each side, so text is shortened only past 46 points while
    // staying centred on the column.
    drawCentred(painter, QRectF(-6, kTrack + 8, kWidth + 12, 14), m_weekday, Theme::subheadline(),
        Theme::ink());
    drawCentred(painter, QRectF(-6, kTrack + 8 + 14 + 8, kWidth + 12, 14), m_figures,
        Theme::subheadline(), Theme::secondary());
}

WellbeingColumn::WellbeingColumn(const std::array<QColor, 4> &colors, QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
{
    // This uses the same 34 by 126 size as a task column.
    setFixedSize(sizeHint());
}

QSize WellbeingColumn::sizeHint() const
{
    return { TaskColumn::kWidth, 82 + 8 + 14 + 8 + 14 };
}

void WellbeingColumn::setDay(const InsightDay &day, const QString &weekday, const QString &label)
{
    m_goals = day.goals();
    m_weekday = weekday;
    m_score = InsightTexts::scoreText(day);
    setAccessibleName(label);
    update();
}

void WellbeingColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Four tiles of 18 with 3 between them, centred in the 82-point frame.
    constexpr qreal kTileHeight = 18;
    constexpr qreal kGap = 3;
    constexpr qreal kTileRadius = 5;
    // Four tiles of 18 with three gaps of 3 take 81 points, so the first tile starts at (82 − 81)
    // / 2 = 0.5.
    qreal y = (82 - (4 * kTileHeight + 3 * kGap)) / 2;
    // Each index picks both the tile's colour and its goal flag: a met goal gets the full colour,
    // and an unmet one a 9% tint of it.
    for (int index : InsightTexts::kTileOrder) {
        const QColor color = m_colors[size_t(index)];
        painter.setBrush(m_goals[size_t(index)] ? color : Theme::withAlpha(color, 0.09));
        painter.drawRoundedRect(
            QRectF((TaskColumn::kWidth - 26) / 2.0, y, 26, kTileHeight), kTileRadius, kTileRadius);
        y += kTileHeight + kGap;
    }
    drawCentred(painter, QRectF(-6, 82 + 8, TaskColumn::kWidth + 12, 14), m_weekday,
        Theme::subheadline(), Theme::ink());
    drawCentred(painter, QRectF(-6, 82 + 8 + 14 + 8, TaskColumn::kWidth + 12, 14), m_score,
        Theme::subheadline(), Theme::secondary());
}

InsightRowButton::InsightRowButton(const QString &symbol, QColor color, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InsightRowButton::setTexts(const QString &fullTitle, const QString &fullDetail)
{
    // Both texts are shortened to the title maximum before they are compared. Inputs that differ
    // only beyond that limit skip the accessible names and the repaint.
    const QString title = OutsideText::shown(fullTitle, OutsideText::kTitleMaximum);
    const QString detail = OutsideText::shown(fullDetail, OutsideText::kTitleMaximum);
    if (title == m_title && detail == m_detail)
        return;
    m_title = title;
    m_detail = detail;
    setAccessibleName(OutsideText::title(title));
    setAccessibleDescription(OutsideText::title(detail));
    update();
}

QSize InsightRowButton::sizeHint() const
{
    // The 38-point badge plus 10 above and below makes the row 58 high.
    return { 320, 38 + 2 * 10 };
}

QSize InsightRowButton::minimumSizeHint() const
{
    return { 160, sizeHint().height() };
}

void InsightRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The pressed background is darker, ink at 0.06 instead of 0.025.
    painter.setBrush(Theme::withAlpha(Theme::ink(), isDown() ? 0.06 : 0.025));
    constexpr qreal kRowRadius = 13;
    painter.drawRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), 13);
    const QRectF badge(10, 10, 38, 38);
    painter.setBrush(Theme::withAlpha(m_color, 0.12));
    painter.drawEllipse(badge);
    drawSymbol(painter, m_symbol, badge.center(), 19, m_color, devicePixelRatioF());

    constexpr int kChevron = 11;
    const qreal textLeft = badge.right() + 12;
    // The text starts at 48 + 12 = 60 and stops 10 + 11 + 8 short of the right edge, before the
    // chevron. At a width of 320 that leaves 231, and never less than 0.
    const qreal textWidth = std::max<qreal>(0, width() - 10 - kChevron - 8 - textLeft);
    const QFont titleFont = Theme::body();
    const QFont detailFont = Theme::subheadline();
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    const qreal detailHeight = QFontMetricsF(detailFont).height();
    // The title, a 4-point gap and the detail are centred as one block in the row's height.
    const qreal top = (height() - titleHeight - 4 - detailHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(Theme::ink());
    painter.drawText(QRectF(textLeft, top, textWidth, titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, int(textWidth)));
    painter.setFont(detailFont);
    painter.setPen(Theme::secondary());
    painter.drawText(QRectF(textLeft, top + titleHeight + 4, textWidth, detailHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(detailFont).elidedText(m_detail, Qt::ElideRight, int(textWidth)));
    // The 11-point chevron is centred 10 + 5.5 points in from the right edge and halfway down the
    // row.
    drawSymbol(painter, QStringLiteral("chevron.right"),
        QPointF(width() - 10 - kChevron / 2.0, height() / 2.0), kChevron, Theme::secondary(),
        devicePixelRatioF());
}

GoalLegend::GoalLegend(const std::array<QColor, 4> &colors, QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The accessible name is a fixed string that does not follow the legend's labels.
    setAccessibleName(QStringLiteral("Tasks, Water, Move, Rest"));
}

QSize GoalLegend::sizeHint() const
{
    const QFontMetrics metrics(Theme::footnote());
    int width = 0;
    for (const char *label : InsightTexts::kLegend)
        width += 8 + 5 + metrics.horizontalAdvance(QString::fromLatin1(label)) + 15;
    return { width - 15, std::max(14, metrics.height()) };
}

void GoalLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = Theme::footnote();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    qreal x = 0;
    const qreal middle = height() / 2.0;
    // Label i gets colour i, so the legend's order is the order of the colours passed in.
    for (size_t i = 0; i < InsightTexts::kLegend.size(); ++i) {
        const QString label = QString::fromLatin1(InsightTexts::kLegend[i]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colors[i]);
        painter.drawEllipse(QRectF(x, middle - 4, 8, 8));
        x += 8 + 5;
        painter.setPen(Theme::ink());
        // The label box is one point wider than its advance, so rounding does not clip the last
        // glyph.
        painter.drawText(QRectF(x, 0, metrics.horizontalAdvance(label) + 1, height()),
            Qt::AlignLeft | Qt::AlignVCenter, label);
        x += metrics.horizontalAdvance(label) + 15;
    }
}

} // namespace InsightsUi
