// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_panel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

#include "app/store/day_plan.h"
#include "app/store/store_view.h"
#include "calendar/agenda_view.h"
#include "calendar/calendar_event_editor.h"
#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "calendar/core/calendar_page_rules.h"
#include "calendar/manage_calendars_sheet.h"
#include "calendar/month_grid.h"
#include "model/outside_text.h"
#include "model/planning/daily_planning.h"
#include "model/time/date_text.h"
#include "model/time/day_span.h"
#include "ui/input/focus_order.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/sheet.h"
#include "ui/window/sheet_size.h"
#include "ui/window/view_state.h"

namespace
{
// Side by side, the month card never narrows below this. With the gap and the agenda's fixed width
// it gives the switch point in resizeEvent: 410 + 18 + 360 = 788 pixels.
constexpr int kMonthMinimum = 410;
// Stacked, the cards take the page's width with no rule of their own.
constexpr int kStackedMinimum = 320;
constexpr int kAgendaWidth = 360;
constexpr int kColumnGap = 18;

// Builds an unparented, word-wrapped label that whatever layout adds it will own. Qt::PlainText
// keeps outside text such as task titles and engine messages from being read as rich text.
QLabel *textLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    Theme::setForeground(label, color);
    return label;
}

} // namespace

CalendarPanel::CalendarPanel(StoreView &store, DayPlan &plan, ViewState &ui,
    CalendarCompanion &engine, BrowserOpener &browser, const FrameTickers &tickers, QWidget *parent)
    : PageView(parent)
    , m_store(store)
    , m_dayPlan(plan)
    , m_ui(ui)
    , m_engine(engine)
    , m_browser(browser)
    , m_timer(tickers.make(this, Qt::CoarseTimer))
{
    // The engine takes the store's zone first, so that select() below cuts the day in that zone's
    // calendar.
    m_engine.followZone(m_store.calendar());
    // No redraw yet: refresh() would touch the buttons and labels built below. The full redraw
    // runs once, at the end of the constructor.
    select(now(), false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::section);
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::small);
    titles->addWidget(textLabel(QStringLiteral("Calendar"),
        Theme::rounded(Theme::TextSize::pageTitle, QFont::Bold), Theme::ink()));
    titles->addWidget(textLabel(
        QStringLiteral("Your day, with a little heads-up."), Theme::title2(), Theme::secondary()));
    header->addLayout(titles, 1);
    m_newEvent = new ShapeButton(QStringLiteral("New event"));
    m_newEvent->setSymbol(QStringLiteral("plus"));
    m_newEvent->setFont(Theme::font(Theme::TextSize::control, QFont::DemiBold));
    m_newEvent->setPadding(Theme::Space::section, Theme::Space::medium);
    m_newEvent->setLook({ .foreground = Theme::accent(),
        .fill = Theme::withAlpha(Theme::accent(), 0.07),
        .stroke = Theme::withAlpha(Theme::accent(), 0.15),
        .radius = Theme::Radius::panel });
    header->addWidget(m_newEvent);
    layout->addLayout(header);

    // The grid gets lambdas rather than values, so each draw reads the current clock and
    // selection. A click on a day goes through select(), which redraws the whole page.
    m_month = new MonthGrid(
        m_engine, [this] { return now(); }, [this] { return m_selectedDay; },
        [this](Instant day) { select(day); });
    m_monthCard = new Card(m_month);
    m_monthCard->setMinimumWidth(kMonthMinimum);
    AgendaView::Inputs inputs;
    inputs.now = [this] { return now(); };
    inputs.selectedDay = [this] { return m_selectedDay; };
    inputs.openTasks = [this] { return openTaskCount(); };
    inputs.onViewFullDay = [this] { openFullDay(); };
    inputs.onManage = [this] { openManage(); };
    m_agenda = new AgendaView(m_engine, inputs, 3);
    m_agendaCard = new Card(m_agenda);
    // This is the side-by-side width; resizeEvent lifts the limits when the columns stack.
    m_agendaCard->setFixedWidth(kAgendaWidth);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(kColumnGap);
    m_columns->addWidget(m_monthCard, 1, Qt::AlignTop);
    m_columns->addWidget(m_agendaCard, 0, Qt::AlignTop);
    layout->addLayout(m_columns);

    auto *tasks = new QWidget;
    auto *tasksLayout = new QVBoxLayout(tasks);
    tasksLayout->setContentsMargins(0, 0, 0, 0);
    tasksLayout->setSpacing(Theme::Space::large);
    auto *tasksHeader = new QHBoxLayout;
    m_tasksTitle
        = textLabel({}, Theme::rounded(Theme::TextSize::title, QFont::DemiBold), Theme::ink());
    // On a narrow page the heading takes two lines rather than being cut.
    m_tasksCount = textLabel({}, Theme::font(Theme::TextSize::body, QFont::DemiBold), Theme::ink());
    m_tasksCount->setWordWrap(false);
    // Starts without text; rebuildTasks sets it from the day's task count.
    m_plan = new ShapeButton({});
    m_plan->setSymbol(QStringLiteral("plus"));
    m_plan->setFont(Theme::body());
    m_plan->setPadding(Theme::Space::xsmall, Theme::Space::xsmall);
    m_plan->setLook({ .foreground = Theme::accent() });
    tasksHeader->addWidget(m_tasksTitle);
    tasksHeader->addWidget(m_tasksCount);
    tasksHeader->addStretch();
    tasksHeader->addWidget(m_plan);
    tasksLayout->addLayout(tasksHeader);
    m_tasksRows = new QVBoxLayout;
    m_tasksRows->setSpacing(Theme::Space::compact);
    tasksLayout->addLayout(m_tasksRows);
    layout->addWidget(new Card(tasks));

    auto *statusRow = new QHBoxLayout;
    m_status = textLabel({}, Theme::caption(), Theme::secondary());
    // Plain buttons in the accent, as "Add task" above: the kit's, with its focus ring.
    m_refresh = new ShapeButton(QStringLiteral("Refresh"));
    m_manage = new ShapeButton(QStringLiteral("Manage calendars"));
    for (ShapeButton *button : { m_refresh, m_manage }) {
        button->setFont(Theme::caption());
        button->setPadding(Theme::Space::xsmall, Theme::Space::tiny);
        button->setLook({ .foreground = Theme::accent() });
    }
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_refresh);
    statusRow->addWidget(m_manage);
    layout->addLayout(statusRow);
    // Each warning line starts hidden; refresh() shows it only when its text is non-empty.
    m_skipped = textLabel({}, Theme::caption(), Theme::warningText());
    m_skipped->hide();
    layout->addWidget(m_skipped);
    m_missing = textLabel({}, Theme::caption(), Theme::warningText());
    m_missing->hide();
    layout->addWidget(m_missing);
    m_fixedOffsets = textLabel({}, Theme::caption(), Theme::warningText());
    m_fixedOffsets->hide();
    layout->addWidget(m_fixedOffsets);
    // Not hidden here, but refresh() at the end of the constructor sets its visibility from the
    // engine's error.
    m_error = textLabel({}, Theme::caption(), Theme::warningText());
    layout->addWidget(m_error);
    layout->addStretch();

    connect(m_newEvent, &ShapeButton::clicked, this, &CalendarPanel::openEditor);
    connect(m_plan, &ShapeButton::clicked, this, &CalendarPanel::openPlanning);
    connect(m_refresh, &ShapeButton::clicked, this, [this] { m_engine.refresh(now()); });
    connect(m_manage, &ShapeButton::clicked, this, &CalendarPanel::openManage);
    connect(&m_engine, &CalendarCompanion::changed, this, &CalendarPanel::engineChanged);
    // Each tick redraws the agenda, then calls updateTimer, which stops the ticker if the page has
    // left the screen since the last tick.
    connect(m_timer, &FrameTicker::ticked, this, [this] {
        m_agenda->refresh();
        updateTimer();
    });
    refresh();
}

void CalendarPanel::engineChanged()
{
    // The flag waits until the engine has no request in flight. It is then cleared whatever the
    // outcome, so a refused or failed connect never brings the sheet back later.
    if (m_manageAfterConnect && !m_engine.requesting()) {
        m_manageAfterConnect = false;
        // A sheet closed while waiting may still await its deletion.
        if (m_engine.connected() && !(m_manageSheet && m_manageSheet->isVisible()) && isVisible())
            openManage();
    }
    // Off screen nothing is drawn; the stale flag makes shown() do one redraw for any number of
    // changes.
    if (onScreen())
        refresh();
    else
        m_stale = true;
}

void CalendarPanel::shown()
{
    m_onScreen = true;
    updateTimer();
    // The redraw here runs only if something changed while the page was hidden; otherwise the last
    // drawing still holds.
    if (m_stale && isVisible())
        refresh();
}

void CalendarPanel::hidden()
{
    m_onScreen = false;
    updateTimer();
}

void CalendarPanel::updateTimer()
{
    // Both the shell's flag and Qt's visibility must hold; either one false stops the ticker.
    if (onScreen())
        m_timer->start(kAgendaMilliseconds);
    else
        m_timer->stop();
}

// Counts the selected day's tasks that have no completion time; with no priorities stored, the
// list is empty and the count is 0. For example, 3 tasks with 1 done give 2.
qsizetype CalendarPanel::openTaskCount() const
{
    qsizetype open = 0;
    for (const DailyPriority &task :
        DailyPlanning::tasks(m_store.data().dailyPriorities.value_or(QList<DailyPriority> {}),
            m_selectedDay, m_engine.calendar()))
        open += !task.completedAt.has_value();
    return open;
}

Instant CalendarPanel::now() const
{
    return m_store.clockNow();
}

QSize CalendarPanel::minimumSizeHint() const
{
    // The width is the stacked minimum whatever the current arrangement, so the window can shrink
    // below 788 and the page then stacks.
    return { kStackedMinimum, PageView::minimumSizeHint().height() };
}

bool CalendarPanel::sideBySide() const
{
    return m_columns->direction() == QBoxLayout::LeftToRight;
}

void CalendarPanel::resizeEvent(QResizeEvent *event)
{
    // The base class runs first; the arrangement is then chosen from the new width.
    PageView::resizeEvent(event);
    // The first arrangement that fits: side by side, else stacked.
    const bool fits = width() >= kMonthMinimum + kColumnGap + kAgendaWidth;
    // At a width of 780 the test fails (780 < 788), so the cards stack. Their minimums drop to 0
    // and the agenda's maximum is lifted, so both span the page.
    m_columns->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_monthCard->setMinimumWidth(fits ? kMonthMinimum : 0);
    m_agendaCard->setMinimumWidth(fits ? kAgendaWidth : 0);
    m_agendaCard->setMaximumWidth(fits ? kAgendaWidth : QWIDGETSIZE_MAX);
    // Stacked, the top alignment is cleared so the cards fill the width instead of keeping their
    // hint.
    m_columns->setAlignment(m_monthCard, fits ? Qt::AlignTop : Qt::Alignment());
    m_columns->setAlignment(m_agendaCard, fits ? Qt::AlignTop : Qt::Alignment());
}

void CalendarPanel::showEvent(QShowEvent *event)
{
    PageView::showEvent(event);
    updateTimer();
    // m_onScreen is false when the shell has hidden the page, so a Qt show alone, without the
    // shell's shown(), does not redraw.
    if (m_onScreen)
        refresh();
}

void CalendarPanel::hideEvent(QHideEvent *event)
{
    PageView::hideEvent(event);
    updateTimer();
}

// Snaps the instant to the start of its day in the engine's calendar; if that fails, the instant
// is kept as given. The date and zone are recorded so that followZone can place the same date
// again after a zone change.
void CalendarPanel::select(Instant day, bool redraw)
{
    const Calendar &calendar = m_engine.calendar();
    m_selectedDay = calendar.startOfDay(day).value_or(day);
    m_selectedDate = calendar.components(m_selectedDay);
    m_selectedZone = calendar.timeZoneId();
    if (redraw)
        refresh();
}

void CalendarPanel::followZone()
{
    // The store follows the system's zone; the engine and the selected day go with it,
    // the day staying the same date of the calendar.
    m_engine.followZone(m_store.calendar());
    const Calendar &calendar = m_engine.calendar();
    // Same zone: the selected instant still starts the recorded date, so nothing moves.
    if (calendar.timeZoneId() == m_selectedZone)
        return;
    m_selectedZone = calendar.timeZoneId();
    // Say 12 March was selected and the zone changes. The day becomes the start of 12 March in the
    // new zone, not the old instant read in the new zone. If date() fails, the old instant stays.
    if (m_selectedDate)
        m_selectedDay
            = calendar.date(m_selectedDate->year, m_selectedDate->month, m_selectedDate->day)
                  .value_or(m_selectedDay);
}

void CalendarPanel::refresh()
{
    // Cleared first, so a change noted while hidden does not force a second redraw.
    m_stale = false;
    // Comes before every read of m_selectedDay below, so the grid, agenda and tasks all use the
    // re-placed day.
    followZone();
    m_newEvent->setEnabled(
        CalendarPageRules::canAddEvent(m_engine.connected(), m_engine.authorized()));
    Ui::setText(m_status,
        CalendarPageRules::statusLine(
            m_engine.connected(), m_engine.authorized(), m_engine.remindersEnabled()));
    const QString skipped = CalendarPageRules::skippedOnPage(m_engine.skippedFiles());
    m_skipped->setVisible(!skipped.isEmpty());
    Ui::setText(m_skipped, skipped);
    const QString missing = CalendarPageRules::missingCalendars(m_engine.missingCalendars(), false);
    m_missing->setVisible(!missing.isEmpty());
    Ui::setText(m_missing, missing);
    const QString fixedOffsets = CalendarPageRules::fixedOffsets(m_engine.fixedOffsets());
    m_fixedOffsets->setVisible(!fixedOffsets.isEmpty());
    Ui::setText(m_fixedOffsets, fixedOffsets);
    m_error->setVisible(m_engine.error().has_value());
    Ui::setText(m_error, m_engine.error().value_or(QString()));
    m_month->refresh();
    m_agenda->refresh();
    // The QPointer is null once the full-day sheet is deleted, so a closed sheet is never touched.
    if (m_fullDayAgenda)
        m_fullDayAgenda->refresh();
    rebuildTasks();
}

void CalendarPanel::rebuildTasks()
{
    // Worked out again only when the document, the selected day or today moved.
    const Calendar &calendar = m_engine.calendar();
    const Instant clock = now();
    const QString zone = calendar.timeZoneId();
    // Moved before the key is built, so a change of date at midnight changes `today` and forces a
    // rebuild. If today's start cannot be found, the clock itself stands in for it.
    m_today.moveTo(clock, calendar);
    const TasksDrawn drawn { m_store.dataRevision(), m_selectedDay, m_today.start().value_or(clock),
        zone };
    // First cache: when the store revision, day, today and zone are unchanged, nothing under this
    // line runs.
    if (m_tasksDrawn && *m_tasksDrawn == drawn)
        return;
    m_tasksDrawn = drawn;

    const QList<DailyPriority> tasks
        = DailyPlanning::tasks(m_store.data().dailyPriorities.value_or(QList<DailyPriority> {}),
            m_selectedDay, m_engine.calendar());
    Ui::setText(
        m_tasksTitle, CalendarPageRules::tasksTitle(m_selectedDay, now(), m_engine.calendar()));
    // The same count as the agenda's line ("2 open tasks"), with the done ones beside it.
    qsizetype finished = 0;
    for (const DailyPriority &task : tasks)
        finished += task.completedAt.has_value();
    // With 4 tasks, 1 of them done, this passes 3 open and 1 finished.
    Ui::setText(m_tasksCount, CalendarPageRules::tasksCount(tasks.size() - finished, finished));
    const QString plan = CalendarPageRules::planButtonText(tasks.size());
    // The text is set only when it differs. updateGeometry lets the header re-measure the button,
    // whose width follows the text.
    if (m_plan->text() != plan) {
        m_plan->setText(plan);
        m_plan->updateGeometry();
    }

    // The store publishes every second: the rows are built again only when what they
    // show changed, so a click, a focus or an open menu in them survives the tick.
    QList<TaskRow> shown;
    for (const DailyPriority &task : tasks)
        shown.append({ task.id, task.title, task.completedAt.has_value(),
            task.plannedTime ? DateText::shortTime(*task.plannedTime, m_engine.calendar())
                             : QStringLiteral("Any time") });
    // Second cache: a new revision that leaves these rows unchanged, such as another day's task
    // edited, keeps the existing widgets.
    if (m_taskRows && *m_taskRows == shown)
        return;
    m_taskRows = shown;

    while (QLayoutItem *item = m_tasksRows->takeAt(0)) {
        // Later: the button being clicked may be in this row.
        if (QWidget *widget = item->widget()) {
            // Hidden at once, so old rows never show beside the new ones before deleteLater runs.
            widget->hide();
            widget->deleteLater();
        }
        // Deletes only the layout item; the widget is handled above.
        delete item;
    }
    // The empty state replaces the list, with its own way into planning.
    if (tasks.isEmpty()) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, Theme::Space::medium, 0, Theme::Space::medium);
        layout->addWidget(textLabel(QStringLiteral("No priorities planned for this day."),
                              Theme::callout(), Theme::secondary()),
            1);
        ShapeButton *planDay = Buttons::plain(QStringLiteral("Plan this day"));
        connect(planDay, &QAbstractButton::clicked, this, &CalendarPanel::openPlanning);
        layout->addWidget(planDay);
        m_tasksRows->addWidget(row);
    }
    for (const TaskRow &task : std::as_const(shown)) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(
            Theme::Space::large, Theme::Space::compact, Theme::Space::large, Theme::Space::compact);
        layout->setSpacing(Theme::Space::large);
        const bool done = task.done;
        auto *check = new QPushButton;
        check->setFlat(true);
        check->setFixedSize(30, 32);
        check->setIcon(
            Symbols::icon(done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                done ? Theme::accent() : Theme::secondary(), 23));
        check->setIconSize(QSize(23, 23));
        check->setAccessibleName(
            (done ? QStringLiteral("Mark incomplete ") : QStringLiteral("Complete "))
            + OutsideText::title(task.title));
        // The task's id is captured, not the row's position, so the toggle reaches the right task
        // even after the rows are rebuilt.
        const QUuid id = task.id;
        connect(check, &QPushButton::clicked, this,
            [this, id] { m_dayPlan.togglePriorityCompletion(id); });
        // A long title ends in "…" at the row's width; the tooltip holds all of it.
        auto *title = new ElidedLine;
        QFont font = Theme::title3();
        font.setStrikeOut(done);
        title->setFont(font);
        title->setColor(done ? Theme::secondary() : Theme::ink());
        title->setText(task.title);
        // The Ignored horizontal policy stops a long title from widening the row; the line elides
        // to whatever width it is given.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The dots stand upright; the editor opens with every task of the day.
        auto *edit = new QPushButton;
        edit->setFlat(true);
        edit->setFixedSize(20, 28);
        edit->setIcon(QIcon(Symbols::pixmap(QStringLiteral("ellipsis"), 14, Theme::secondary())
                                .transformed(QTransform().rotate(90))));
        edit->setAccessibleName(QStringLiteral("Edit ") + OutsideText::title(task.title));
        connect(edit, &QPushButton::clicked, this, &CalendarPanel::openPlanning);
        layout->addWidget(check);
        layout->addWidget(title, 1);
        layout->addWidget(textLabel(task.time, Theme::caption(), Theme::secondary()));
        layout->addWidget(edit);
        m_tasksRows->addWidget(row);
    }
    // Built after the page's foot, the rows go where they are seen in the Tab order.
    QWidget *before = m_plan;
    // Each row goes after the previous one, starting after the plan button, so Tab walks the
    // header and then the rows top to bottom.
    for (int i = 0; i < m_tasksRows->count(); ++i)
        if (QWidget *row = m_tasksRows->itemAt(i)->widget())
            before = FocusOrder::placeAfter(before, row);
}

void CalendarPanel::present(QDialog *dialog)
{
    // show() rather than exec(): the sheet is modal to the window, but the caller returns at once.
    // Each sheet frees itself through WA_DeleteOnClose or its hand-backs.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

void CalendarPanel::openEditor()
{
    // The editor never closes itself: its two hand-backs close it here.
    auto holder = std::make_shared<QPointer<QDialog>>();
    auto *editor = new CalendarEventEditor(
        m_engine, m_selectedDay, now(),
        [holder] {
            if (*holder) {
                (*holder)->hide();
                (*holder)->deleteLater();
            }
        },
        [this, holder](Instant start) {
            // On a save, the page moves to the new event's day, with a full redraw, before the
            // sheet goes away.
            select(start);
            if (*holder) {
                (*holder)->hide();
                (*holder)->deleteLater();
            }
        },
        this);
    *holder = editor;
    // Covers closes that bypass the hand-backs. The hand-backs use deleteLater because they run
    // inside the editor's own call.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    present(editor);
}

void CalendarPanel::openFullDay()
{
    // The sheet is fitted to this page's size.
    auto *sheet = new Sheet(this, { 24, 18 });
    const QString title = QStringLiteral("Your full day");
    sheet->setWindowTitle(title);
    sheet->setFixedSize(SheetSize::fitting(QSize(540, 570), this));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QHBoxLayout *header = sheet->addHeader(Sheet::titleLabel(title));
    ShapeButton *done = Buttons::plain(QStringLiteral("Done"));
    header->addWidget(done);
    // accept() hides the dialog; with WA_DeleteOnClose set, QDialog also deletes it, which nulls
    // m_fullDayAgenda.
    connect(done, &QAbstractButton::clicked, sheet, &QDialog::accept);
    AgendaView::Inputs inputs;
    inputs.now = [this] { return now(); };
    inputs.selectedDay = [this] { return m_selectedDay; };
    inputs.openTasks = [this] { return openTaskCount(); };
    auto *agenda = new AgendaView(m_engine, inputs, std::nullopt);
    // refresh() updates this agenda with the page's until the sheet is deleted.
    m_fullDayAgenda = agenda;
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(Theme::Space::medium);
    bodyColumn->addWidget(agenda);
    // The open tasks its count line counts, listed under the events. A sheet over the page
    // holds the window while it shows, so the list cannot change under it.
    const QList<DailyPriority> tasks
        = DailyPlanning::tasks(m_store.data().dailyPriorities.value_or(QList<DailyPriority> {}),
            m_selectedDay, m_engine.calendar());
    QStringList open;
    for (const DailyPriority &task : tasks)
        if (!task.completedAt)
            open << (task.plannedTime ? DateText::shortTime(*task.plannedTime, m_engine.calendar())
                                      : QStringLiteral("Any time"))
                    + QStringLiteral(" · ") + task.title;
    if (!open.isEmpty()) {
        bodyColumn->addWidget(
            textLabel(QStringLiteral("Open tasks"), Theme::headline(), Theme::ink()));
        for (const QString &line : std::as_const(open))
            bodyColumn->addWidget(textLabel(line, Theme::callout(), Theme::ink()));
    }
    bodyColumn->addStretch();
    sheet->column()->addWidget(Scrolling::area(body), 1);
    // Ticks with the page's own timer, so it stops too while the page is off screen.
    connect(m_timer, &FrameTicker::ticked, agenda, &AgendaView::refresh);
    present(sheet);
}

void CalendarPanel::openManage()
{
    // The callback only raises the flag; engineChanged reopens the sheet once the engine's request
    // has finished and access is granted.
    auto *sheet = new ManageCalendarsSheet(
        m_engine, m_browser, [this] { m_manageAfterConnect = true; }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Tracked so that engineChanged does not open a second sheet while this one is visible.
    m_manageSheet = sheet;
    present(sheet);
}

void CalendarPanel::openPlanning()
{
    // The page opens nothing itself: it writes the selected day into the window's state and
    // publishes it.
    m_ui.planning = m_selectedDay;
    m_ui.publish();
}

QWidget *createCalendarPage(PageContext &context)
{
    // Without a calendar service, the page is a placeholder and no engine is touched.
    if (!context.services.calendar)
        return new ComingSoonPage(
            QStringLiteral("Calendar"), ComingSoonPage::detailText(), QStringLiteral("calendar"));
    return new CalendarPanel(context.store.view, context.store.plan, context.ui,
        context.services.calendar->engine(), context.services.browser, context.services.frames);
}
