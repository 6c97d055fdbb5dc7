// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

class QHBoxLayout;

namespace InsightsUi
{

// The row of a chart's day columns on the card's own surface. While it does not scroll
// (a week) the gaps between the columns narrow as far as it takes for every day, today
// the last, to fit the width it is given; while it scrolls (longer periods) they keep
// their width.
class ChartStrip : public QScrollArea
{
    Q_OBJECT
public:
    explicit ChartStrip(QWidget *parent = nullptr);

    // The columns go before its last item, the stretch that keeps them to the left.
    QHBoxLayout *row() const { return m_row; }
    void setScrolls(bool scrolls);
    // Call after columns were added or removed.
    void fitColumns();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    bool m_scrolls = false;
};

} // namespace InsightsUi
