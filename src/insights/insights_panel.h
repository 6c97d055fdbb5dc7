// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>

#include <array>

#include "insights/core/insight_windows.h"
#include "insights/details_sheet.h"
#include "ui/window/page_view.h"

class DotChoice;
namespace InsightsUi
{
class ChartStrip;
class InsightRowButton;
class SummaryRing;
class TaskColumn;
class WellbeingColumn;
} // namespace InsightsUi
class QLabel;
class QBoxLayout;
class QGridLayout;
class QToolButton;
class QuotePicture;
class SheetPresenter;
class StoreView;
struct PageContext;

// The page's own state: created with the page, so opening Insights again starts over.
struct InsightsState {
    int period = 7;
    bool details = false;
    int inspiration = 0;
};

// The Insights page: the chosen period of 7, 14 or 30 days compared with the period
// before, in a glance, two charts, top insights and an inspiration card, with the
// per-day details in a sheet. Read-only. Its windows come from a cache that the document,
// the period, the day and the zone invalidate, so a second with nothing changed costs a
// look-up; while hidden it does nothing.
class InsightsPanel : public PageView
{
    Q_OBJECT
public:
    InsightsPanel(StoreView &store, SheetPresenter &sheets, QWidget *parent = nullptr);
    ~InsightsPanel() override;

    void refresh() override;

    const InsightsState &state() const { return m_state; }
    const InsightWindows &windows() const { return m_windows; }
    // How many times the page rewrote its sections from new windows.
    int updates() const { return m_updates; }

    void shown() override;

    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildGlance();
    QWidget *buildTaskChart();
    QWidget *buildWellbeingChart();
    QWidget *buildTopInsights();
    QWidget *buildInspiration();
    QWidget *chartHeading(const QString &title, QLabel *&subtitle);

    void setPeriod(int period);
    void openDetails();
    void showQuote(int index);
    void showWindows(const InsightWindows::Windows &windows);
    void updateSheet(const InsightWindows::Windows &windows);
    QString weekday(Instant date) const;
    QString abbreviatedDate(Instant date) const;

    StoreView &m_store;
    SheetPresenter &m_sheets;
    InsightsState m_state;
    InsightWindows m_windows;
    // The document's revision, and what the sections show, so an unchanged second
    // rewrites nothing.
    int m_shownComputation = -1;
    int m_shownPeriod = 0;
    int m_updates = 0;

    // The page's least width, the width from which cards stand in pairs, and what a
    // card's padding takes from its rings' row.
    static constexpr int kNarrowest = 300;
    static constexpr int kPairMinimum = 600;
    static constexpr int kCardPadding = 44;
    std::array<QBoxLayout *, 2> m_pairs {};
    QGridLayout *m_ringGrid = nullptr;
    int m_ringsPerRow = 4;

    QToolButton *m_periodButton = nullptr;
    QLabel *m_glanceHeading = nullptr;
    std::array<InsightsUi::SummaryRing *, 4> m_rings {};
    QLabel *m_taskSubtitle = nullptr;
    QLabel *m_wellbeingSubtitle = nullptr;
    InsightsUi::ChartStrip *m_taskScroller = nullptr;
    InsightsUi::ChartStrip *m_wellbeingScroller = nullptr;
    QList<InsightsUi::TaskColumn *> m_taskColumns;
    QList<InsightsUi::WellbeingColumn *> m_wellbeingColumns;
    std::array<InsightsUi::InsightRowButton *, 4> m_insightRows {};
    QuotePicture *m_quote = nullptr;
    DotChoice *m_dots = nullptr;
    QPointer<DetailsSheet> m_sheet;
};

// The page table's factory.
QWidget *createInsightsPage(PageContext &context);
