// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/reminders_dashboard.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "app/store/reminder_book.h"
#include "app/store/store_view.h"
#include "model/count_text.h"
#include "model/time/date_text.h"
#include "reminders/reminder_rows.h"
#include "reminders/reminders_rules.h"
#include "reminders/reminders_widgets.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

// Calls build before redraw because redraw writes into the tabs, groups, ring, labels and Upcoming
// card that build creates. Either callback may be empty, and edit and requestDelete then do
// nothing.
RemindersDashboard::RemindersDashboard(
    StoreView &store, ReminderBook &reminders, Callback onEdit, Callback onDelete, QWidget *parent)
    : PageView(parent)
    , m_store(store)
    , m_reminders(reminders)
    , m_onEdit(std::move(onEdit))
    , m_onDelete(std::move(onDelete))
{
    build();
    redraw();
}

// Rows, Upcoming entries and newReminder all open a reminder through here, so an empty edit
// callback silences every one of them.
void RemindersDashboard::edit(const Reminder &reminder)
{
    if (m_onEdit)
        m_onEdit(reminder);
}

void RemindersDashboard::requestDelete(const Reminder &reminder)
{
    if (m_onDelete)
        m_onDelete(reminder);
}

void RemindersDashboard::newReminder(
    const QString &symbol, std::optional<ReminderCategory> category)
{
    // A new reminder is not written to the book here: it is built from the symbol, the optional
    // category and the store's current time, then handed to the edit callback like an existing
    // one.
    edit(RemindersRules::newReminder(symbol, category, m_store.now()));
}

void RemindersDashboard::preview(const Reminder &reminder)
{
    m_reminders.previewReminder(reminder);
}

void RemindersDashboard::setEnabled(const QUuid &id, bool enabled)
{
    // The switch has already flipped when its click arrives. When the book refuses the change, the
    // full redraw puts every row's switch back to the stored value.
    if (!m_reminders.setReminderEnabled(id, enabled))
        redraw(); // the row was stale: show the switch as it really is
}

void RemindersDashboard::setFilter(RemindersFilter filter)
{
    // Only the stored filter changes here; redraw restyles the tabs and hides the group the filter
    // leaves out.
    m_ui.filter = filter;
    redraw();
}

void RemindersDashboard::build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(Theme::Space::large);

    auto *headerRow = new QHBoxLayout;
    headerRow->addStretch(1);
    auto *add = Buttons::prominent(QStringLiteral("New reminder"));
    add->setObjectName(QStringLiteral("newReminder"));
    add->setSymbol(QStringLiteral("plus"));
    add->setFont(Theme::font(Theme::TextSize::body, QFont::DemiBold));
    add->setPadding(Theme::Space::medium, Theme::Space::xsmall);
    connect(add, &QAbstractButton::clicked, this,
        [this] { newReminder(QStringLiteral("bell"), std::nullopt); });
    headerRow->addWidget(add);
    page->addLayout(headerRow);

    auto *filterBar = new TintedFrame(Theme::surface(), 18);
    auto *tabs = new QBoxLayout(QBoxLayout::LeftToRight, filterBar);
    m_tabRow = tabs;
    tabs->setContentsMargins(
        Theme::Space::compact, Theme::Space::compact, Theme::Space::compact, Theme::Space::compact);
    tabs->setSpacing(Theme::Space::medium);
    // Tab `index` is cast straight to RemindersFilter, and redraw compares the filter with the
    // same index. The enum's values must therefore follow the order of the titles in redraw: all,
    // default, own.
    for (int index = 0; index < 3; ++index) {
        auto *tab = new ShapeButton(QString());
        tab->setFont(Theme::font(Theme::TextSize::body, QFont::DemiBold));
        tab->setPadding(Theme::Space::section, Theme::Space::medium);
        connect(tab, &QAbstractButton::clicked, this,
            [this, index] { setFilter(static_cast<RemindersFilter>(index)); });
        tabs->addWidget(tab);
        m_tabs.append(tab);
    }
    tabs->addStretch(1);
    page->addWidget(filterBar);

    auto *columns = new QBoxLayout(QBoxLayout::LeftToRight);
    // Kept so arrange can turn the groups and the right column between side by side and stacked.
    m_columns = columns;
    columns->setSpacing(kColumnGap);
    auto *left = new QVBoxLayout;
    left->setSpacing(Theme::Space::large);
    m_defaultGroup = new ReminderGroupView(*this, QStringLiteral("Default reminders"),
        QStringLiteral("Curated by Kelvo to help you stay balanced."), QStringLiteral("Built-in"),
        QStringLiteral("checkmark.seal.fill"));
    m_customGroup = new ReminderGroupView(*this, QStringLiteral("My reminders"),
        QStringLiteral("Add your own reminders and make them yours."), QStringLiteral("Custom"),
        QStringLiteral("person.fill"));
    left->addWidget(m_defaultGroup);
    left->addWidget(m_customGroup);
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto *rightHolder = new QWidget;
    // Kept so arrange can free its fixed width when the columns stack, and fix it again when they
    // sit side by side.
    m_rightColumn = rightHolder;
    rightHolder->setFixedWidth(kRightWidth);
    auto *right = new QVBoxLayout(rightHolder);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(Theme::Space::large);
    right->addWidget(buildSummary());
    right->addWidget(buildQuickAdd());
    right->addWidget(buildUpcoming());
    right->addWidget(buildEncouragement());
    right->addStretch(1);
    columns->addWidget(rightHolder, 0, Qt::AlignTop);
    page->addLayout(columns, 1);
    // The side-by-side minimum must not keep the page from narrowing into the stacked one.
    page->setSizeConstraint(QLayout::SetNoConstraint);
}

QSize RemindersDashboard::minimumSizeHint() const
{
    // Reports the stacked layout's minimum width, not the wider side-by-side one, so a parent can
    // narrow the page far enough for arrange to stack it.
    return { kStackedMinimum, PageView::minimumSizeHint().height() };
}

bool RemindersDashboard::sideBySide() const
{
    // Read from the layout itself, not from a separate flag, so arrange always compares against
    // the direction actually in use.
    return m_columns->direction() == QBoxLayout::LeftToRight;
}

void RemindersDashboard::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first; arrange then picks the layouts for the new width().
    PageView::resizeEvent(event);
    arrange();
}

void RemindersDashboard::arrange()
{
    // The groups beside the summary column when both fit, else the column below them.
    const bool fits = width() >= kLeftMinimum + kColumnGap + kRightWidth;
    // The layout is only touched when the answer changes, so an ordinary resize within one
    // arrangement costs no relayout.
    if (fits != sideBySide()) {
        m_columns->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        if (fits)
            m_rightColumn->setFixedWidth(kRightWidth);
        else {
            // These two calls undo setFixedWidth, so the stacked column can span the page's full
            // width.
            m_rightColumn->setMinimumWidth(0);
            m_rightColumn->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // Top alignment keeps the side column at its natural height beside the groups. An empty
        // alignment lets it fill its cell when stacked.
        m_columns->setAlignment(m_rightColumn, fits ? Qt::AlignTop : Qt::Alignment());
    }
    // The filter tabs in a row when they fit, else one under the other.
    const QMargins margins = m_tabRow->contentsMargins();
    // The sum adds one spacing per tab. With margins of 8 and 8, three tabs 100 wide and a spacing
    // of 12, it comes to 16 + 3 × (100 + 12) = 352.
    int tabsWidth = margins.left() + margins.right();
    for (const ShapeButton *tab : std::as_const(m_tabs))
        tabsWidth += tab->sizeHint().width() + m_tabRow->spacing();
    const auto tabDirection
        = width() >= tabsWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // As with the columns, the direction is only set when it differs.
    if (m_tabRow->direction() != tabDirection)
        m_tabRow->setDirection(tabDirection);
}

QWidget *RemindersDashboard::buildSummary()
{
    auto *card = new Card;
    card->setObjectName(QStringLiteral("summary"));
    auto *stack = card->contentLayout();
    stack->setSpacing(Theme::Space::section);
    auto *header = new QHBoxLayout;
    header->addWidget(Ui::label(
        QStringLiteral("Today\u2019s summary"), ReminderLooks::titleFont(), Theme::ink()));
    header->addStretch(1);
    // Filled by redraw with today's day and month.
    m_date = Ui::label(QString(), Theme::caption(), Theme::secondary());
    header->addWidget(m_date);
    stack->addLayout(header);

    auto *body = new QHBoxLayout;
    body->setSpacing(Theme::Space::section);
    // The ring carries its own centred layout, so the count and "done" sit inside the drawn
    // circle.
    m_ring = new SummaryRing;
    auto *centre = new QVBoxLayout(m_ring);
    centre->setAlignment(Qt::AlignCenter);
    constexpr int kRingLineGap = 1;
    constexpr int kRingCountSize = 27;
    centre->setSpacing(kRingLineGap);
    m_ringCount = Ui::label(QString(), Theme::font(kRingCountSize, QFont::Bold), Theme::ink());
    m_ringCount->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_ringCount);
    auto *done = Ui::label(QStringLiteral("done"), Theme::caption(), Theme::ink());
    done->setAlignment(Qt::AlignCenter);
    centre->addWidget(done);
    body->addWidget(m_ring);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(Theme::Space::xlarge);
    // Returns the value label, which redraw fills with numbers. `lines` is captured by reference,
    // which only holds while buildSummary runs, and the lambda is called only there.
    auto summaryLine = [&](const QString &title, const QColor &color) {
        auto *line = new QHBoxLayout;
        line->setSpacing(Theme::Space::snug);
        line->addWidget(new Dot(color, 9));
        line->addWidget(Ui::label(title, Theme::callout(), Theme::ink()));
        line->addStretch(1);
        line->addSpacing(Theme::Space::hairline);
        auto *value = Ui::label(
            QString(), Theme::font(Theme::TextSize::callout, QFont::DemiBold), Theme::ink());
        line->addWidget(value);
        lines->addLayout(line);
        return value;
    };
    m_completed = summaryLine(QStringLiteral("Completed"), Theme::green());
    m_pending = summaryLine(QStringLiteral("Pending"), Theme::gray());
    m_streak = summaryLine(QStringLiteral("Streak"), Theme::orange());
    body->addLayout(lines, 1);
    stack->addLayout(body);
    return card;
}

QWidget *RemindersDashboard::buildQuickAdd()
{
    auto *card = new Card;
    auto *stack = card->contentLayout();
    stack->setSpacing(Theme::Space::large);
    auto *header = new QHBoxLayout;
    header->addWidget(
        Ui::label(QStringLiteral("Quick add"), ReminderLooks::titleFont(), Theme::ink()));
    header->addStretch(1);
    auto *plus = new ShapeButton(QString());
    plus->setObjectName(QStringLiteral("quickAddPlus"));
    plus->setSymbol(QStringLiteral("plus.circle"));
    constexpr int kPlusSymbolSize = 20;
    plus->setFont(Theme::font(kPlusSymbolSize));
    plus->setLook({ .foreground = Theme::accent() });
    plus->setPadding(Theme::Space::hairline, 0);
    plus->setAccessibleName(QStringLiteral("Quick add reminder"));
    connect(plus, &QAbstractButton::clicked, this,
        [this] { newReminder(QStringLiteral("bell"), std::nullopt); });
    header->addWidget(plus);
    stack->addLayout(header);

    struct Quick {
        QString title;
        QString symbol;
        QColor color;
    };
    const QList<Quick> quick {
        { QStringLiteral("Custom"), QStringLiteral("square.and.pencil"), Theme::accent() },
        { QStringLiteral("Work"), QStringLiteral("briefcase.fill"), Theme::blue() },
        { QStringLiteral("Personal"), QStringLiteral("person"), Theme::purple() },
        { QStringLiteral("Health"), QStringLiteral("heart.fill"), Theme::orange() },
    };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(Theme::Space::small);
    for (const Quick &q : quick) {
        auto *button = new QuickButton(q.title, q.symbol, q.color);
        // "custom" names no category, so that tile's reminder has none.
        const auto category = ReminderCategories::fromRawValue(q.title.toLower());
        // Copied out of the loop's element, because the click lambda outlives the `quick` list it
        // is read from.
        const QString symbol = q.symbol;
        connect(button, &QAbstractButton::clicked, this,
            [this, symbol, category] { newReminder(symbol, category); });
        buttons->addWidget(button, 1);
    }
    stack->addLayout(buttons);
    return card;
}

QWidget *RemindersDashboard::buildUpcoming()
{
    auto *card = new Card;
    auto *stack = card->contentLayout();
    stack->setSpacing(Theme::Space::large);
    auto *header = new QHBoxLayout;
    header->addWidget(
        Ui::label(QStringLiteral("Upcoming today"), ReminderLooks::titleFont(), Theme::ink()));
    header->addStretch(1);
    m_viewAll = new ShapeButton(QString());
    m_viewAll->setFont(Theme::caption());
    m_viewAll->setLook({ .foreground = Theme::accent() });
    m_viewAll->setPadding(Theme::Space::hairline, Theme::Space::hairline);
    // Toggles between the short and the full Upcoming list. redraw then reaches refreshUpcoming,
    // which asks for the list with or without kCollapsedUpcoming and relabels this button.
    connect(m_viewAll, &QAbstractButton::clicked, this, [this] {
        m_ui.showAllUpcoming = !m_ui.showAllUpcoming;
        redraw();
    });
    header->addWidget(m_viewAll);
    stack->addLayout(header);
    // Shown by refreshUpcoming only when no reminder is upcoming at all.
    m_upcomingEmpty = Ui::label(QStringLiteral("A little breathing room. No more reminders today."),
        Theme::callout(), Theme::secondary(), true);
    stack->addWidget(m_upcomingEmpty);
    // Holds the UpcomingEntry widgets, which refreshUpcoming replaces whenever the list of shown
    // ids changes.
    m_upcomingList = new QVBoxLayout;
    m_upcomingList->setSpacing(Theme::Space::large);
    stack->addLayout(m_upcomingList);
    return card;
}

QWidget *RemindersDashboard::buildEncouragement()
{
    auto *banner = new TintedFrame(Theme::withAlpha(Theme::softGreen(), 0.5), 22);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(Theme::Space::cardInset, Theme::Space::cardInset,
        Theme::Space::cardInset, Theme::Space::cardInset);
    row->setSpacing(Theme::Space::large);
    auto *bulb = new SymbolView(QStringLiteral("lightbulb"), 30, Theme::accent(), QSize(54, 54));
    bulb->setBackground(Theme::withAlpha(Theme::accent(), 0.06));
    row->addWidget(bulb);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::Space::small);
    texts->addWidget(Ui::label(QStringLiteral("Small reminders.\nA better you."),
        Theme::font(Theme::TextSize::figure, QFont::Bold), Theme::ink()));
    texts->addWidget(Ui::label(QStringLiteral("It\u2019s the little nudges that add up."),
        Theme::callout(), Theme::accent(), true));
    row->addLayout(texts, 1);
    return banner;
}

void RemindersDashboard::refresh()
{
    // Unlike redraw, this skips all the work when nothing the page shows can have changed since
    // the last draw.
    if (inputsChanged())
        redraw();
}

bool RemindersDashboard::inputsChanged() const
{
    // Nothing has been drawn yet, or no day was recorded, so a draw is needed.
    if (!m_drawn || !m_drawn->day)
        return true;
    const Instant now = m_store.now();
    // Any of four things invalidates the drawing: new data, another time zone, a new day, or the
    // first upcoming reminder's fire time being reached. If the first upcoming fires at 14:00, a
    // refresh at 14:00 or later redraws the page so that reminder moves off the card.
    return m_drawn->revision != m_store.dataRevision()
        || m_drawn->zone != m_store.calendar().timeZoneId() || !m_drawn->day->contains(now)
        || now >= m_drawn->upcomingPasses;
}

void RemindersDashboard::redraw()
{
    ++m_redraws;
    const SavedState &data = m_store.data();
    const Instant now = m_store.now();
    const Calendar &calendar = m_store.calendar();
    const QLocale locale;

    // Both lists hold positions into data.reminders, not copies, and each group resolves its rows
    // through that shared list.
    QList<qsizetype> defaults = RemindersRules::positions(data, true);
    QList<qsizetype> custom = RemindersRules::positions(data, false);
    const QStringList titles { QStringLiteral("All reminders"),
        QStringLiteral("Default (%1)").arg(defaults.size()),
        QStringLiteral("My reminders (%1)").arg(custom.size()) };
    bool retitled = false;
    for (int i = 0; i < m_tabs.size(); ++i) {
        ShapeButton *tab = m_tabs[i];
        const bool selected = m_ui.filter == static_cast<RemindersFilter>(i);
        // Text and geometry are only changed when a count changes the title, for example "Default
        // (9)" becoming "Default (10)". A wider tab can stop the row fitting, which is why a
        // retitle reruns arrange.
        if (tab->text() != titles[i]) {
            tab->setText(titles[i]);
            tab->updateGeometry();
            retitled = true;
        }
        // Name and selected state are set on every redraw so assistive tools follow the filter
        // even when the titles stay the same.
        tab->setAccessibleName(titles[i]);
        AccessibleControls::setSelected(tab, selected);
        tab->setLook({ .foreground = selected ? Theme::accent() : Theme::secondary(),
            .fill = selected ? Theme::withAlpha(Theme::softGreen(), 0.65) : QColor(Qt::transparent),
            .radius = Theme::Radius::box });
    }
    if (retitled)
        arrange();

    // Worked out for the rows built alone: a schedule's text costs a time zone's lookup.
    const auto schedule = [now, calendar, locale](const Reminder &r) {
        // now, calendar and locale are captured by value, so the function still works after redraw
        // returns, when rows scrolled into view are built later.
        return RemindersRules::scheduleText(r, now, calendar, locale);
    };
    // Both groups get the same schedule function and the same reminder list, each with its own
    // positions.
    m_defaultGroup->setItems(data.reminders, std::move(defaults), schedule);
    m_customGroup->setItems(data.reminders, std::move(custom), schedule);
    // The "all" filter shows both groups; each other filter hides one of them.
    m_defaultGroup->setVisible(m_ui.filter != RemindersFilter::own);
    m_customGroup->setVisible(m_ui.filter != RemindersFilter::builtIn);

    // Today's visits feed the ring and the three counts below it.
    const QList<Moment> visits = RemindersRules::visits(data, now, calendar);
    const int completed = RemindersRules::completed(visits);
    m_ring->setFraction(RemindersRules::completionFraction(completed, visits.size()));
    // With 3 of 5 visits completed, the ring reads "3/5" and Pending shows 2.
    Ui::setText(m_ringCount, QStringLiteral("%1/%2").arg(completed).arg(visits.size()));
    Ui::setText(m_date, DateText::dayAndMonth(now, calendar, locale));
    Ui::setText(m_completed, QString::number(completed));
    Ui::setText(m_pending, QString::number(visits.size() - completed));
    Ui::setText(m_streak,
        CountText::count(RemindersRules::streak(data, now, calendar), QStringLiteral("day"),
            QStringLiteral("days")));

    // Entries created by refreshUpcoming join the focus chain at its end, so the right column's
    // Tab order is rebuilt only when entries were replaced.
    if (refreshUpcoming())
        orderTabChain();
}

// Walks back from the window to find the last widget Tab can reach, then links each Tab-focusable
// widget of the right column after it, in findChildren order.
void RemindersDashboard::orderTabChain()
{
    // The chain holds every widget; only one Tab can stop on anchors the order.
    QWidget *last = window()->previousInFocusChain();
    // Skips widgets Tab never stops on. If none is found, the walk stops at the window itself.
    while (last != window() && !(last->focusPolicy() & Qt::TabFocus))
        last = last->previousInFocusChain();
    for (QWidget *control : m_rightColumn->findChildren<QWidget *>()) {
        // Windows such as popups are skipped, and so is `last`, so a widget is never ordered after
        // itself.
        if (!(control->focusPolicy() & Qt::TabFocus) || control->isWindow() || control == last)
            continue;
        QWidget::setTabOrder(last, control);
        last = control;
    }
}

bool RemindersDashboard::refreshUpcoming()
{
    const Calendar &calendar = m_store.calendar();
    // Without "view all", at most kCollapsedUpcoming reminders are asked for.
    const QList<Reminder> upcoming = RemindersRules::upcoming(m_store.data(), m_store.now(),
        calendar,
        m_ui.showAllUpcoming ? std::nullopt : std::optional(RemindersRules::kCollapsedUpcoming));
    // Records what this drawing depended on, for inputsChanged. When nothing is upcoming, the far
    // future stands in for the next fire time, so the clock alone never triggers a redraw.
    m_drawn = Inputs { m_store.dataRevision(), calendar.timeZoneId(),
        DaySpan::of(m_store.now(), calendar),
        upcoming.isEmpty() ? Instant::farFuture() : upcoming.first().nextFire };
    const QList<Reminder> shown = RemindersRules::shownUpcoming(upcoming, m_ui.showAllUpcoming);
    const QString label
        = m_ui.showAllUpcoming ? QStringLiteral("Show less") : QStringLiteral("View all \u2192");
    // Text and geometry only change when the label flips, keeping the header's layout stable.
    if (m_viewAll->text() != label) {
        m_viewAll->setText(label);
        m_viewAll->updateGeometry();
    }
    m_upcomingEmpty->setVisible(upcoming.isEmpty());

    QList<QUuid> ids;
    for (const Reminder &r : shown)
        ids.append(r.id);
    // Entries are rebuilt only when the shown ids differ in content or order. The same reminders
    // in the same order keep their widgets, and focus with them, and are only updated below.
    const bool replaced = !ReminderLooks::sameIds(ids, m_upcomingIds);
    if (replaced) {
        // Deleting the widgets also takes them out of m_upcomingList, so the new entries fill it
        // alone.
        qDeleteAll(m_upcomingEntries);
        m_upcomingEntries.clear();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            auto *entry = new UpcomingEntry;
            // The reminder is read from the entry when it is clicked, so the click edits whatever
            // setReminder stored last, not the reminder the entry was created for.
            connect(
                entry, &QAbstractButton::clicked, this, [this, entry] { edit(entry->reminder()); });
            m_upcomingList->addWidget(entry);
            m_upcomingEntries.append(entry);
        }
        m_upcomingIds = ids;
    }
    const QLocale locale;
    // Indexing is in range: the entries were either just made to shown.size(), or the ids matched,
    // and with them the count.
    for (qsizetype i = 0; i < shown.size(); ++i)
        m_upcomingEntries[i]->setReminder(
            shown[i], DateText::shortTime(shown[i].nextFire, calendar, locale));
    // Tells redraw whether new entries need a place in the Tab chain.
    return replaced;
}

QWidget *createRemindersPage(PageContext &context)
{
    ViewState &ui = context.ui;
    // Both callbacks capture context.ui by reference, so it must outlive the page. Each stores the
    // reminder in the view state and publishes the change rather than acting on it here.
    return new RemindersDashboard(
        context.store.view, context.store.reminders,
        [&ui](const Reminder &reminder) {
            ui.editing = reminder;
            ui.publish();
        },
        [&ui](const Reminder &reminder) {
            ui.deleting = reminder;
            ui.publish();
        });
}
