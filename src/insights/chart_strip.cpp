// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/chart_strip.h"

#include <QHBoxLayout>

#include <algorithm>

#include "ui/theme/theme.h"

namespace InsightsUi
{

ChartStrip::ChartStrip(QWidget *parent)
    : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    // The ignored horizontal policy lets the strip be laid out narrower than its columns, while
    // its height stays fixed.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The card's own surface behind the columns, not the window's.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Theme::surface());
    colors.setColor(QPalette::Base, Theme::surface());
    setPalette(colors);
    // The strip gets the same palette, so the card's surface shows behind the columns too.
    auto *strip = new QWidget;
    strip->setPalette(colors);
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(0, Theme::Space::hairline, 0, 0);
    m_row->setSpacing(Theme::Space::xlarge);
    // The stretch stays after the columns; fitColumns skips it because it has no widget.
    m_row->addStretch(1);
    setWidget(strip);
}

void ChartStrip::setScrolls(bool scrolls)
{
    m_scrolls = scrolls;
    // Changing the scroll mode re-fits at once, since the gap depends on it.
    setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    fitColumns();
}

void ChartStrip::fitColumns()
{
    int columns = 0;
    int widths = 0;
    for (int i = 0; i < m_row->count(); ++i) {
        if (const QWidget *column = m_row->itemAt(i)->widget()) {
            ++columns;
            widths += column->sizeHint().width();
        }
    }
    // Scrolling keeps the full xlarge gap; otherwise the width left over is shared between the
    // gaps and clamped from hairline to xlarge.
    int gap = Theme::Space::xlarge;
    // With a 400 px viewport and three columns 340 px wide together, each of the two gaps gets
    // (400 − 340) / 2 = 30 px before clamping.
    if (!m_scrolls && columns > 1)
        gap = std::clamp((viewport()->width() - widths) / (columns - 1),
            int(Theme::Space::hairline), int(Theme::Space::xlarge));
    m_row->setSpacing(gap);
}

void ChartStrip::resizeEvent(QResizeEvent *event)
{
    // The base class runs first so the viewport has its new width before fitColumns reads it.
    QScrollArea::resizeEvent(event);
    fitColumns();
}

} // namespace InsightsUi
