// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/insights_panel.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/store/store_view.h"
#include "insights/chart_strip.h"
#include "insights/core/insight_metrics.h"
#include "insights/core/insight_texts.h"
#include "insights/details_sheet.h"
#include "insights/dusk_landscape.h"
#include "insights/insight_widgets.h"
#include "model/time/date_text.h"
#include "ui/input/accessible_controls.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/dot_choice.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"

using namespace InsightsUi;

namespace
{

std::array<QColor, 4> goalColors()
{
    // Goal i has the same colour in the rings, the wellbeing tiles and the legend, all three of
    // which take their colours from here.
    return { Theme::accent(), Theme::blue(), Theme::orange(), Theme::purple() };
}

// The period menu's face: calendar symbol and "Last N days" on a faint rounded field.
class PeriodButton : public QToolButton
{
public:
    explicit PeriodButton(QWidget *parent = nullptr)
        : QToolButton(parent)
    {
        // Instant popup opens the menu on any click, with no separate arrow part.
        setPopupMode(QToolButton::InstantPopup);
        setCursor(Qt::PointingHandCursor);
        setFont(Theme::body());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The width is 14 padding, a 16-point icon, a 6-point gap, the text and 14 padding, so an
        // 80-point label gives 130. The minimum size equals this, so the button is never squeezed.
        return { 14 + 16 + 6 + metrics.horizontalAdvance(text()) + 14,
            14 + std::max(16, metrics.height()) + 14 };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by half a point puts the 1-point outline on pixel centres.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withAlpha(Theme::ink(), isDown() ? 0.07 : 0.035));
        painter.drawRoundedRect(box, Theme::Radius::panel, Theme::Radius::panel);
        // The outline is accent at 60% while focused, and white at 10% otherwise.
        painter.setPen(QPen(Theme::withAlpha(hasFocus() ? Theme::accent() : QColor(Qt::white),
                                hasFocus() ? 0.6 : 0.1),
            1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, Theme::Radius::panel, Theme::Radius::panel);
        const QPixmap icon
            = Symbols::pixmap(QStringLiteral("calendar"), 16, Theme::accent(), devicePixelRatioF());
        painter.drawPixmap(QPointF(14, (height() - 16) / 2.0), icon);
        painter.setPen(Theme::accent());
        painter.setFont(font());
        // The text starts after the padding, icon and gap at x = 36, and ends 14 short of the
        // right edge.
        painter.drawText(QRectF(14 + 16 + 6, 0, width() - 14 - 16 - 6 - 14, height()),
            Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

QWidget *inCard(QWidget *content)
{
    auto *card = new Card(content);
    // An ignored horizontal policy makes the card take its width from the layout, not from its
    // content's hint, so the page can narrow.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return card;
}

QFont semibold(int pixels, bool rounded = true)
{
    return Theme::font(pixels, QFont::DemiBold, rounded);
}

} // namespace

QWidget *createInsightsPage(PageContext &context)
{
    return new InsightsPanel(context.store.view, context.sheets);
}

InsightsPanel::InsightsPanel(StoreView &store, SheetPresenter &sheets, QWidget *parent)
    : PageView(parent)
    , m_store(store)
    , m_sheets(sheets)
{
    // The page runs top to bottom: header, glance card, the chart pair, the lower pair, the
    // information text, then a stretch.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::section);
    layout->addWidget(buildHeader());
    layout->addWidget(inCard(buildGlance()));

    auto *charts = new QBoxLayout(QBoxLayout::LeftToRight);
    charts->setSpacing(Theme::Space::xlarge);
    charts->addWidget(inCard(buildTaskChart()), 1, Qt::AlignTop);
    charts->addWidget(inCard(buildWellbeingChart()), 1, Qt::AlignTop);
    layout->addLayout(charts);

    auto *lower = new QBoxLayout(QBoxLayout::LeftToRight);
    lower->setSpacing(Theme::Space::xlarge);
    lower->addWidget(inCard(buildTopInsights()), 1, Qt::AlignTop);
    lower->addWidget(inCard(buildInspiration()), 1, Qt::AlignTop);
    layout->addLayout(lower);
    // Both side-by-side rows are kept, so resizeEvent can switch each of them between pairs and
    // one column.
    m_pairs = { charts, lower };
    // The side-by-side minimum must not keep the page from narrowing into one column.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    layout->addWidget(
        Ui::label(InsightTexts::information(), Theme::subheadline(), Theme::secondary(), true));
    layout->addStretch(1);
    // This call must come after buildInspiration, because it uses the quote picture and the dots
    // built there.
    showQuote(0);
}

QSize InsightsPanel::minimumSizeHint() const
{
    return { kNarrowest, PageView::minimumSizeHint().height() };
}

void InsightsPanel::resizeEvent(QResizeEvent *event)
{
    PageView::resizeEvent(event);
    // The cards in pairs when two fit side by side, else one under the other.
    const bool pairs = width() >= kPairMinimum;
    for (QBoxLayout *pair : m_pairs) {
        // Cards get top alignment only when side by side. When stacked, their alignment is
        // cleared.
        pair->setDirection(pairs ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        for (int i = 0; i < pair->count(); ++i)
            if (QWidget *card = pair->itemAt(i)->widget())
                pair->setAlignment(card, pairs ? Qt::AlignTop : Qt::Alignment());
    }
    // The four rings in a row where they fit at their least width, else two by two.
    const int least = m_rings[0]->minimumSizeHint().width();
    const int perRow
        = width() >= kCardPadding + 4 * least + 3 * m_ringGrid->horizontalSpacing() ? 4 : 2;
    // The grid is rebuilt only when the number of rings per row changes.
    if (perRow == m_ringsPerRow)
        return;
    m_ringsPerRow = perRow;
    for (InsightsUi::SummaryRing *ring : m_rings)
        m_ringGrid->removeWidget(ring);
    // With two per row, rings 2 and 3 move to row 1, columns 0 and 1. Columns 2 and 3 then get no
    // stretch, so they take no room.
    for (int i = 0; i < 4; ++i) {
        m_ringGrid->addWidget(m_rings[size_t(i)], i / perRow, i % perRow);
        m_ringGrid->setColumnStretch(i, i < perRow ? 1 : 0);
    }
}

InsightsPanel::~InsightsPanel()
{
    delete m_sheet;
}

QWidget *InsightsPanel::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::small);
    titles->addWidget(Ui::label(QStringLiteral("Insights"),
        Theme::rounded(Theme::TextSize::pageTitle, QFont::Bold), Theme::ink()));
    titles->addWidget(Ui::label(QStringLiteral("A look at how you’ve been doing."), Theme::title2(),
        Theme::secondary(), true));
    row->addLayout(titles, 1);

    // Each period gets a checkable action that carries the period as its data, which showWindows
    // uses to check the one on show.
    m_periodButton = new PeriodButton;
    auto *menu = new QMenu(m_periodButton);
    // Exclusive: choosing the period on show leaves it checked instead of unchecking it.
    auto *periods = new QActionGroup(menu);
    periods->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    AccessibleControls::closeOnChoice(menu);
    for (int period : InsightMetrics::kPeriods) {
        QAction *action = menu->addAction(Ui::literalAmpersands(InsightTexts::periodLabel(period)));
        action->setCheckable(true);
        periods->addAction(action);
        action->setData(period);
        // Choosing a period only calls setPeriod, which does nothing when the period is already on
        // show.
        connect(action, &QAction::triggered, this, [this, period] { setPeriod(period); });
    }
    m_periodButton->setMenu(menu);
    row->addWidget(m_periodButton, 0, Qt::AlignVCenter);
    return header;
}

QWidget *InsightsPanel::buildGlance()
{
    auto *glance = new QWidget;
    auto *column = new QVBoxLayout(glance);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::xlarge);

    auto *heading = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::xsmall);
    // The heading starts empty and gets its text in showWindows.
    m_glanceHeading = Ui::label(QString(), semibold(21), Theme::ink(), true);
    titles->addWidget(m_glanceHeading);
    titles->addWidget(Ui::label(QStringLiteral("Small steps. A more balanced you."),
        Theme::font(Theme::TextSize::control), Theme::secondary(), true));
    heading->addLayout(titles, 1);
    auto *details = new ShapeButton(QStringLiteral("View details →"));
    details->setFont(Theme::body());
    details->setPadding(0, 0);
    details->setLook({ .foreground = Theme::accent(), .radius = Theme::Radius::small });
    details->setCursor(Qt::PointingHandCursor);
    connect(details, &QAbstractButton::clicked, this, &InsightsPanel::openDetails);
    heading->addWidget(details, 0, Qt::AlignTop);
    column->addLayout(heading);

    auto *rings = new QGridLayout;
    m_ringGrid = rings;
    rings->setHorizontalSpacing(Theme::Space::cardInset);
    rings->setVerticalSpacing(Theme::Space::xlarge);
    rings->setContentsMargins(0, Theme::Space::small, 0, Theme::Space::small);
    // With empty data, these figures are used only for the rings' titles and symbols. Their counts
    // come later, through setFigures.
    const auto figures = InsightTexts::glanceRings({}, m_state.period);
    const std::array<QColor, 4> colors = goalColors();
    for (size_t i = 0; i < 4; ++i) {
        m_rings[i] = new SummaryRing(figures[i].title, figures[i].symbol, colors[i]);
        rings->addWidget(m_rings[i], 0, int(i));
        rings->setColumnStretch(int(i), 1);
    }
    column->addLayout(rings);
    return glance;
}

// The subtitle label is handed back through the reference, so the caller keeps the pointer and
// showWindows can set the text later.
QWidget *InsightsPanel::chartHeading(const QString &title, QLabel *&subtitle)
{
    auto *heading = new QWidget;
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::Space::tiny);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::xsmall);
    titles->addWidget(Ui::label(title, semibold(18), Theme::ink()));
    subtitle = Ui::label(QString(), Theme::callout(), Theme::secondary(), true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto *button = new InsightSymbolButton(
        QStringLiteral("chevron.right"), 8, 10, Theme::withAlpha(Theme::ink(), 0.035));
    // The chevron's accessible name is derived from the chart title. A click, like the heading's
    // details button, opens the sheet.
    button->setAccessibleName(InsightTexts::headingButtonLabel(title));
    connect(button, &QAbstractButton::clicked, this, &InsightsPanel::openDetails);
    row->addWidget(button, 0, Qt::AlignTop);
    return heading;
}

QWidget *InsightsPanel::buildTaskChart()
{
    auto *chart = new QWidget;
    auto *column = new QVBoxLayout(chart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::large);
    column->addWidget(chartHeading(QStringLiteral("Task consistency"), m_taskSubtitle));
    m_taskScroller = new ChartStrip;
    column->addWidget(m_taskScroller);
    return chart;
}

QWidget *InsightsPanel::buildWellbeingChart()
{
    auto *chart = new QWidget;
    auto *column = new QVBoxLayout(chart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::large);
    column->addWidget(chartHeading(QStringLiteral("Wellbeing consistency"), m_wellbeingSubtitle));
    m_wellbeingScroller = new ChartStrip;
    column->addWidget(m_wellbeingScroller);
    column->addWidget(new GoalLegend(goalColors()));
    return chart;
}

QWidget *InsightsPanel::buildTopInsights()
{
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::compact);
    column->addWidget(Ui::label(QStringLiteral("Top insights"), semibold(19), Theme::ink()));
    const QColor colors[] = { Theme::accent(), Theme::blue(), Theme::purple(), Theme::orange() };
    // With empty data, the rows are used only for their symbols. Titles and details arrive in
    // showWindows.
    const auto rows = InsightTexts::topInsights({}, {}, m_state.period, 0);
    for (size_t i = 0; i < 4; ++i) {
        m_insightRows[i] = new InsightRowButton(rows[i].symbol, colors[i]);
        connect(m_insightRows[i], &QAbstractButton::clicked, this, &InsightsPanel::openDetails);
        column->addWidget(m_insightRows[i]);
    }
    return card;
}

QWidget *InsightsPanel::buildInspiration()
{
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::large);
    column->addWidget(
        Ui::label(QStringLiteral("A little inspiration"), semibold(19), Theme::ink()));
    m_quote = new QuotePicture;
    column->addWidget(m_quote);

    auto *controls = new QHBoxLayout;
    // The dots' own squares hold the room between them.
    controls->setSpacing(0);
    // There is one dot per quote, and choosing a dot shows that quote.
    m_dots = new DotChoice(QStringLiteral("Inspiration"), int(InsightTexts::quotes().size()));
    connect(m_dots, &DotChoice::chosen, this, &InsightsPanel::showQuote);
    controls->addWidget(m_dots, 0, Qt::AlignVCenter);
    controls->addStretch(1);
    const QColor none = Qt::transparent;
    auto *previous = new InsightSymbolButton(QStringLiteral("chevron.left"), 9, 6, none);
    previous->setAccessibleName(QStringLiteral("Previous inspiration"));
    // The arrows step from the quote on show, using the index kept in the state.
    connect(previous, &QAbstractButton::clicked, this,
        [this] { showQuote(InsightTexts::previousQuote(m_state.inspiration)); });
    auto *next = new InsightSymbolButton(QStringLiteral("chevron.right"), 9, 6, none);
    next->setAccessibleName(QStringLiteral("Next inspiration"));
    connect(next, &QAbstractButton::clicked, this,
        [this] { showQuote(InsightTexts::nextQuote(m_state.inspiration)); });
    controls->addWidget(previous);
    controls->addSpacing(8);
    controls->addWidget(next);
    column->addLayout(controls);
    return card;
}

void InsightsPanel::showQuote(int index)
{
    // The index goes straight into the quote list, so the caller must pass one within it. The
    // state, the picture and the dots all move to it together.
    m_state.inspiration = index;
    m_quote->setQuote(InsightTexts::quotes()[size_t(index)]);
    m_dots->setCurrent(index);
}

void InsightsPanel::setPeriod(int period)
{
    // The period on show is ignored. Any other period is stored and then shown through refresh.
    if (period == m_state.period)
        return;
    m_state.period = period;
    refresh();
}

void InsightsPanel::openDetails()
{
    m_state.details = true;
    // A sheet already open is left as is, with no second one created.
    if (m_sheet)
        return;
    m_sheet = new DetailsSheet;
    // Done, Escape or the window's own close: the presenter deletes the sheet.
    connect(m_sheet, &QDialog::finished, this, [this] { m_state.details = false; });
    // Resetting the shown computation defeats refresh's "nothing new" check, so showWindows runs
    // and updateSheet fills the new sheet before it is presented.
    m_shownComputation = -1; // fill the sheet now
    refresh();
    m_sheets.present(m_sheet);
}

void InsightsPanel::shown()
{
    // Both the page's shown call and the widget's show event refresh the page. A repeat costs only
    // the comparison in refresh.
    refresh();
}

void InsightsPanel::showEvent(QShowEvent *event)
{
    PageView::showEvent(event);
    refresh();
}

void InsightsPanel::refresh()
{
    // Hidden: nothing to draw, so nothing to compute.
    if (!isVisible())
        return;
    // Hands the store's data, its revision, the current time, the period and the calendar to the
    // window cache.
    const InsightWindows::Windows &windows = m_windows.get(
        m_store.data(), m_store.dataRevision(), m_store.now(), m_state.period, m_store.calendar());
    // Rendering is skipped only when both the cache's computation count and the period equal those
    // last shown.
    if (m_windows.computations() == m_shownComputation && m_state.period == m_shownPeriod)
        return;
    m_shownComputation = m_windows.computations();
    m_shownPeriod = m_state.period;
    showWindows(windows);
}

QString InsightsPanel::weekday(Instant date) const
{
    // The "EEE" skeleton gives the abbreviated weekday in the user's locale and the store's
    // calendar.
    return DateText::fromSkeleton(
        date, m_store.calendar(), QLocale().name(), QStringLiteral("EEE"));
}

QString InsightsPanel::abbreviatedDate(Instant date) const
{
    // The "yMMMd" skeleton gives year, abbreviated month and day, used in the columns' accessible
    // labels.
    return DateText::fromSkeleton(
        date, m_store.calendar(), QLocale().name(), QStringLiteral("yMMMd"));
}

void InsightsPanel::showWindows(const InsightWindows::Windows &windows)
{
    ++m_updates;
    const int period = m_state.period;
    const QList<InsightDay> &days = windows.days;

    m_periodButton->setText(InsightTexts::periodLabel(period));
    m_periodButton->setAccessibleName(InsightTexts::periodLabel(period));
    // The button's size hint depends on its text, so the layout is told that the geometry changed.
    m_periodButton->updateGeometry();
    for (QAction *action : m_periodButton->menu()->actions())
        action->setChecked(action->data().toInt() == period);

    Ui::setText(m_glanceHeading, InsightTexts::glanceHeading(period));
    const auto rings = InsightTexts::glanceRings(days, period);
    for (size_t i = 0; i < 4; ++i)
        m_rings[i]->setFigures(rings[i].count, rings[i].goal);

    Ui::setText(m_taskSubtitle, InsightTexts::taskChartSubtitle(period));
    Ui::setText(m_wellbeingSubtitle, InsightTexts::wellbeingChartSubtitle(period));

    // Columns are kept and only added or removed as the period changes.
    const std::array<QColor, 4> colors = goalColors();
    QHBoxLayout *taskRow = m_taskScroller->row();
    QHBoxLayout *wellbeingRow = m_wellbeingScroller->row();
    // New columns go in front of each row's last item, which stays last. Both lists grow and
    // shrink together, so their sizes always match.
    while (m_taskColumns.size() < days.size()) {
        auto *task = new TaskColumn;
        auto *wellbeing = new WellbeingColumn(colors);
        taskRow->insertWidget(taskRow->count() - 1, task, 0, Qt::AlignBottom);
        wellbeingRow->insertWidget(wellbeingRow->count() - 1, wellbeing, 0, Qt::AlignBottom);
        m_taskColumns.append(task);
        m_wellbeingColumns.append(wellbeing);
    }
    while (m_taskColumns.size() > days.size()) {
        // Deleting a column also takes it out of its row.
        delete m_taskColumns.takeLast();
        delete m_wellbeingColumns.takeLast();
    }
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QString date = abbreviatedDate(days[i].date);
        const QString day = weekday(days[i].date);
        m_taskColumns[i]->setDay(days[i], day, InsightTexts::taskColumnLabel(date, days[i]));
        m_wellbeingColumns[i]->setDay(
            days[i], day, InsightTexts::wellbeingColumnLabel(date, days[i]));
    }
    // A fresh column's hint is 126, so each strip is 128 high, plus the scroll bar and 4 when the
    // period scrolls.
    const int stripHeight = TaskColumn().sizeHint().height() + 2;
    for (ChartStrip *scroller : { m_taskScroller, m_wellbeingScroller }) {
        const bool bar = InsightTexts::showsScrollIndicators(period);
        scroller->setScrolls(bar);
        scroller->setFixedHeight(
            stripHeight + (bar ? scroller->horizontalScrollBar()->sizeHint().height() + 4 : 0));
    }

    const auto rows
        = InsightTexts::topInsights(days, windows.previous, period, m_store.data().completedFocus);
    for (size_t i = 0; i < 4; ++i)
        m_insightRows[i]->setTexts(rows[i].title, rows[i].detail);

    // The sheet is refreshed only while it is open.
    if (m_sheet)
        updateSheet(windows);
}

void InsightsPanel::updateSheet(const InsightWindows::Windows &windows)
{
    QStringList dates;
    for (const InsightDay &day : windows.days)
        dates.append(DateText::fromSkeleton(
            day.date, m_store.calendar(), QLocale().name(), QStringLiteral("yMMMMEEEEd")));
    m_sheet->setDays(m_state.period, windows.days, dates);
}
