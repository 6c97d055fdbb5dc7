// SPDX-License-Identifier: GPL-3.0-or-later
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "app/store/store_view.h"
#include "companion/companion_compositions.h"
#include "focus/core/focus_rules.h"
#include "model/outside_text.h"
#include "model/planning/daily_planning.h"
#include "model/time/date_text.h"
#include "model/wellbeing/wellbeing_check_in.h"
#include "model/wellbeing/wellbeing_metrics.h"
#include "today/core/today_rules.h"
#include "today/today_looks.h"
#include "today/today_page.h"
#include "today/today_parts.h"
#include "ui/input/accessible_controls.h"
#include "ui/input/focus_handover.h"
#include "ui/input/focus_order.h"
#include "ui/input/focus_scroller.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"
#include "ui/widgets/dot_button.h"
#include "ui/widgets/dot_choice.h"
#include "ui/widgets/elided_lines.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/ring_view.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

// The four cards of the Today page: built once, then refreshed in place.

using namespace TodayParts;

namespace
{
// Title sizes of the cards, between the text scale's steps.
constexpr int kCardTitleSize = 23;
// Used by the Focus and Inspiration card titles; the larger size is for the priorities card.
constexpr int kSmallCardTitleSize = 20;
// Between a priority's badge, texts and buttons.
constexpr int kPriorityGap = 13;
// A task's title and detail may come from anywhere: cut at these, whole in the tooltip.
constexpr int kTitleLines = 3;
// Titles get three lines, details two. `ElidedLines` cuts the rest.
constexpr int kDetailLines = 2;
} // namespace

// Builds the header, the empty state and an empty layout for the rows. `refreshPriorities` fills
// the rows and `refreshPriorityPrompts` sets the texts that depend on the day. The header button,
// like every planning button on the page, sets the planning day to now and publishes the view
// state.
void TodayPage::buildPrioritiesCard()
{
    m_prioritiesCard = new Card;
    m_prioritiesCard->setAccessibleName(QStringLiteral("Your top 3 for today"));
    auto *column = cardColumn(m_prioritiesCard, Theme::Space::large);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::xsmall);
    // The lines wrap beside the button on a narrow card.
    titles->addWidget(Ui::label(QStringLiteral("Your top 3 for today"),
        Theme::rounded(kCardTitleSize, QFont::DemiBold), Theme::ink(), true));
    titles->addWidget(Ui::label(QStringLiteral("Focus on what will make today meaningful."),
        Theme::callout(), Theme::secondary(), true));
    header->addLayout(titles, 1);
    m_prioritiesAction = borderedButton(QStringLiteral("Add tasks"));
    connect(m_prioritiesAction, &QAbstractButton::clicked, this, [this] {
        m_ui.planning = m_store.view.now();
        m_ui.publish();
    });
    header->addWidget(m_prioritiesAction);
    column->addLayout(header);

    // The empty state shows whenever no task is pending. That covers both a day with no tasks and
    // a day with every task done; only its detail and button texts tell the two apart.
    m_empty = new QWidget;
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, Theme::Space::wide, 0, Theme::Space::wide);
    empty->setSpacing(Theme::Space::medium);
    empty->addWidget(
        new SymbolView(QStringLiteral("checkmark.circle"), 34, Theme::accent(), QSize(40, 40)), 0,
        Qt::AlignHCenter);
    auto *headline = Ui::label(QStringLiteral("You’ve finished all the important tasks for today."),
        Theme::headline(), Theme::ink(), true);
    headline->setAlignment(Qt::AlignHCenter);
    // A wrapped label's least width is a guess at a comfortable line: it must not widen
    // a narrow card, where the sentences simply wrap more.
    headline->setMinimumWidth(1);
    empty->addWidget(headline);
    m_emptyDetail = Ui::label(QString(), Theme::callout(), Theme::secondary(), true);
    m_emptyDetail->setAlignment(Qt::AlignHCenter);
    m_emptyDetail->setMinimumWidth(1);
    empty->addWidget(m_emptyDetail);
    m_emptyButton = borderedButton(QStringLiteral("Plan my day"));
    connect(m_emptyButton, &QAbstractButton::clicked, this, [this] {
        m_ui.planning = m_store.view.now();
        m_ui.publish();
    });
    empty->addWidget(m_emptyButton, 0, Qt::AlignHCenter);
    column->addWidget(m_empty);

    // Rows are added and removed here by `refreshPriorities`. The header and empty state above
    // stay put.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(Theme::Space::large);
    column->addLayout(m_rows);
}

// Builds two parts that are never shown together. The idle part holds the length chips, the Custom
// toggle with its slider, and Start. The running part holds the countdown and a link to the Focus
// page. `refreshFocus` chooses between them and styles the chips.
void TodayPage::buildFocusCard()
{
    m_focusCard = new Card;
    m_focusCard->setAccessibleName(QStringLiteral("Focus mode"));
    auto *column = cardColumn(m_focusCard, Theme::Space::xlarge);
    auto *header = new QHBoxLayout;
    header->setSpacing(Theme::Space::medium);
    header->addWidget(new SymbolView(QStringLiteral("target"), 30, Theme::accent(), QSize(34, 34)));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::button);
    titles->addWidget(Ui::label(QStringLiteral("Focus mode"),
        Theme::rounded(kSmallCardTitleSize, QFont::DemiBold), Theme::ink()));
    titles->addWidget(
        Ui::label(QStringLiteral("One thing at a time."), Theme::caption(), Theme::secondary()));
    header->addLayout(titles);
    header->addStretch();
    column->addLayout(header);

    m_focusIdle = new QWidget;
    auto *idle = new QVBoxLayout(m_focusIdle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(Theme::Space::xlarge);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(Theme::Space::small);
    // Each chip only stores its minutes in the view state. Its selected look comes from
    // `refreshFocus`, which compares the same `todayChips()` list by index.
    for (int minutes : FocusRules::todayChips()) {
        auto *chip = new ShapeButton(FocusRules::chipText(minutes));
        connect(chip, &QAbstractButton::clicked, this, [this, minutes] {
            m_ui.focusLength = minutes;
            m_ui.publish();
        });
        chip->setFont(Theme::font(Theme::TextSize::callout, QFont::Medium));
        chip->setPadding(Theme::Space::compact, Theme::Space::compact);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_chips.append(chip);
        chips->addWidget(chip, 1);
    }
    auto *custom = new ShapeButton(QStringLiteral("Custom"));
    custom->setFont(Theme::caption());
    custom->setLook({ .foreground = Theme::secondary(), .radius = Theme::Radius::control });
    custom->setPadding(Theme::Space::xsmall, Theme::Space::tiny);
    connect(custom, &QAbstractButton::clicked, this, [this] {
        m_ui.customFocus = !m_ui.customFocus;
        m_ui.publish();
        // The slider opens below the card's fold on a short window: show what was asked for.
        if (m_ui.customFocus)
            FocusScroller::revealWhenPlaced(m_customRow);
    });
    chips->addWidget(custom);
    idle->addLayout(chips);

    m_customRow = new QWidget;
    auto *customRow = new QHBoxLayout(m_customRow);
    customRow->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(1, 60);
    m_slider->setSingleStep(1);
    m_slider->setAccessibleName(QStringLiteral("Custom focus length"));
    // Publishes only on a real change. `refreshFocus` also sets this slider with its signals
    // blocked, so a refresh never feeds back into a publish.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_ui.focusLength != value) {
            m_ui.focusLength = value;
            m_ui.publish();
        }
    });
    customRow->addWidget(m_slider, 1);
    m_sliderValue = Ui::label(QString(), Theme::callout(), Theme::ink());
    // A fixed width keeps the slider from shifting as the text grows from "1 min" to "60 min".
    m_sliderValue->setFixedWidth(58);
    customRow->addWidget(m_sliderValue);
    idle->addWidget(m_customRow);

    auto *start = m_startFocus = Buttons::prominent(QStringLiteral("Start focus"));
    start->setSymbol(QStringLiteral("play.fill"));
    start->setFont(Theme::font(Theme::TextSize::control, QFont::DemiBold));
    start->setPadding(Theme::Space::comfortable, Theme::Space::comfortable);
    start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The length is read when Start is clicked, so it is whatever chip or slider value was last
    // published.
    connect(start, &QAbstractButton::clicked, this,
        [this] { m_store.focus.startFocus(m_ui.focusLength); });
    idle->addWidget(start);
    column->addWidget(m_focusIdle);

    m_focusRunning = new QWidget;
    auto *running = new QVBoxLayout(m_focusRunning);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(Theme::Space::xlarge);
    constexpr int kCountdownSize = 37;
    m_countdown
        = Ui::label(QString(), Theme::rounded(kCountdownSize, QFont::Medium), Theme::accent());
    running->addWidget(m_countdown);
    auto *view = m_viewSession = new ShapeButton(QStringLiteral("View your session →"));
    view->setFont(Theme::body());
    view->setLook({ .foreground = Theme::accent(), .radius = Theme::Radius::control });
    view->setPadding(0, Theme::Space::hairline);
    connect(view, &QAbstractButton::clicked, this, [this] { m_store.view.setPage(Page::focus); });
    running->addWidget(view, 0, Qt::AlignLeft);
    column->addWidget(m_focusRunning);
}

// The card is as wide as the right column. Its four goal lines are built in the order of
// `kGoalTitles` and `goalColors()`, and `m_lineValues` keeps that order for `refreshProgress` to
// fill by index.
void TodayPage::buildProgressCard()
{
    m_progressCard = new Card;
    m_progressCard->setAccessibleName(QStringLiteral("Today’s progress"));
    m_progressCard->setFixedWidth(TodayRules::kRightColumn);
    auto *column = cardColumn(m_progressCard, Theme::Space::cardInset);
    column->addWidget(Ui::label(QStringLiteral("Today’s progress"),
        Theme::rounded(Theme::TextSize::sectionTitle, QFont::DemiBold), Theme::ink()));

    auto *row = new QHBoxLayout;
    row->setSpacing(Theme::Space::xlarge);
    m_rings = new RingView(158);
    constexpr int kRingLineGap = 3;
    constexpr int kGoalsMetSize = 25;
    m_rings->centerLayout()->setSpacing(kRingLineGap);
    m_goalsMet = Ui::label(QString(), Theme::rounded(kGoalsMetSize, QFont::Bold), Theme::ink());
    m_rings->centerLayout()->addWidget(m_goalsMet, 0, Qt::AlignHCenter);
    m_rings->centerLayout()->addWidget(
        Ui::label(QStringLiteral("goals met"), Theme::footnote(), Theme::ink()), 0,
        Qt::AlignHCenter);
    row->addWidget(m_rings);
    auto *lines = new QVBoxLayout;
    constexpr int kGoalLineGap = 17;
    lines->setSpacing(kGoalLineGap);
    const auto colors = goalColors();
    for (int i = 0; i < 4; ++i) {
        auto *line = new QHBoxLayout;
        line->setSpacing(Theme::Space::small);
        line->addWidget(
            new SymbolView(QString::fromLatin1(kGoalSymbols[i]), 11, colors[i], QSize(17, 14)));
        line->addWidget(
            Ui::label(QString::fromLatin1(kGoalTitles[i]), Theme::subheadline(), Theme::ink()));
        line->addStretch();
        auto *value = Ui::label(QString(), Theme::subheadline(), Theme::ink());
        m_lineValues.append(value);
        line->addWidget(value);
        lines->addLayout(line);
    }
    row->addLayout(lines, 1);
    column->addLayout(row);

    auto *update = new MenuButton(QStringLiteral("Update progress"));
    update->setFont(Theme::caption());
    Theme::setForeground(update, Theme::accent());
    // The menu is cleared and rebuilt each time it opens, so its actions never pile up across
    // openings.
    connect(update->menu(), &QMenu::aboutToShow, this, [this, update] {
        update->menu()->clear();
        update->menu()->addAction(QStringLiteral("I drank water"), this, &TodayPage::drankWater);
        update->menu()->addAction(QStringLiteral("Review today’s tasks"), this, [this] {
            m_ui.planning = m_store.view.now();
            m_ui.publish();
        });
    });
    column->addWidget(update, 0, Qt::AlignLeft);

    auto *strip = new TintedFrame(Theme::withAlpha(Theme::accent(), 0.035), Theme::Radius::inset);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(Theme::Space::comfortable, Theme::Space::comfortable,
        Theme::Space::comfortable, Theme::Space::comfortable);
    stripRow->setSpacing(Theme::Space::medium);
    stripRow->addWidget(
        new SymbolView(QStringLiteral("leaf.fill"), 25, Theme::accent(), QSize(30, 30)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::Space::button);
    texts->addWidget(Ui::label(QStringLiteral("You’re doing great."),
        Theme::font(Theme::TextSize::control, QFont::DemiBold), Theme::ink()));
    texts->addWidget(Ui::label(QStringLiteral("Small steps make a big difference."),
        Theme::subheadline(), Theme::secondary()));
    stripRow->addLayout(texts, 1);
    column->addWidget(strip);
}

// The next button advances the stored index through `TodayRules::nextInspiration`, and clicking a
// dot stores that dot's index. Both publish, and `refreshInspiration` then shows the quote and
// marks the dot.
void TodayPage::buildInspirationCard()
{
    m_inspirationCard = new Card;
    m_inspirationCard->setAccessibleName(QStringLiteral("A little inspiration"));
    m_inspirationCard->setFixedWidth(TodayRules::kRightColumn);
    auto *column = cardColumn(m_inspirationCard, Theme::Space::comfortable);
    auto *header = new QHBoxLayout;
    header->addWidget(Ui::label(QStringLiteral("A little inspiration"),
        Theme::rounded(kSmallCardTitleSize, QFont::DemiBold), Theme::ink()));
    header->addStretch();
    auto *next = new ShapeButton(QString());
    next->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
    next->setLook({ .foreground = Theme::secondary(), .radius = Theme::Radius::control });
    next->setPadding(Theme::Space::tiny, Theme::Space::tiny);
    next->setAccessibleName(QStringLiteral("Next inspiration"));
    connect(next, &QAbstractButton::clicked, this, [this] {
        m_ui.inspirationIndex = TodayRules::nextInspiration(m_ui.inspirationIndex);
        m_ui.publish();
    });
    header->addWidget(next);
    column->addLayout(header);
    // `value(0)` returns an empty default when the list is empty, instead of indexing past the
    // end.
    m_quote = new CompanionInspiration(TodayRules::inspirations().value(0));
    column->addWidget(m_quote);
    m_dots = new DotChoice(QStringLiteral("Inspiration"), int(TodayRules::inspirations().size()));
    // The current dot is filled, the others are rings: told apart by shape, not only by a
    // shade too faint to see.
    for (DotButton *dot : m_dots->dots())
        dot->setUncheckedLook(Qt::transparent, Theme::inactiveControl(), 1.5);
    connect(m_dots, &DotChoice::chosen, this, [this](int index) {
        m_ui.inspirationIndex = index;
        m_ui.publish();
    });
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
}

// Only tasks without a completion time get rows. If the pending ids, in order, match the rows
// already built, the texts are updated in place. Otherwise every row is rebuilt.
void TodayPage::refreshPriorities(const QList<DailyPriority> &today)
{
    QList<DailyPriority> pending;
    for (const auto &task : today)
        if (!task.completedAt)
            pending.append(task);
    refreshPriorityPrompts(today, pending);

    QList<QUuid> ids;
    for (const auto &p : pending)
        ids.append(p.id);
    if (ids == m_rowIds) {
        // Same rows: update texts in place so an open menu or focus stays.
        updatePriorityRows(pending);
        return;
    }
    // Each old row leaves the layout and is hidden at once; its deletion waits for the event loop,
    // so it never shows during the rebuild.
    for (QWidget *row : std::as_const(m_rowWidgets)) {
        m_rows->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_rowIds = ids;
    // Built after the rest of the page, the rows' buttons would come last in the Tab
    // order; they go where they are seen, after the card's own button.
    QWidget *before = m_prioritiesAction;
    for (int i = 0; i < pending.size(); ++i) {
        QWidget *row = buildPriorityRow(i, pending[i]);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
        before = FocusOrder::placeAfter(before, row);
    }
    // New rows are always built in the wide arrangement. Resetting the flag makes
    // `fitPriorityRows` apply the compact one again if the card is narrow; without the reset, its
    // early return would skip the new rows.
    m_compactRows = false;
    fitPriorityRows();
}

void TodayPage::refreshPriorityPrompts(
    const QList<DailyPriority> &today, const QList<DailyPriority> &pending)
{
    // The header says "Add tasks" only while the day has no tasks at all. The button is
    // re-measured only when its text really changes.
    const QString action = today.isEmpty() ? QStringLiteral("Add tasks") : QStringLiteral("Edit");
    if (m_prioritiesAction->text() != action) {
        m_prioritiesAction->setText(action);
        m_prioritiesAction->updateGeometry();
    }
    m_empty->setVisible(pending.isEmpty());
    Ui::setText(m_emptyDetail,
        today.isEmpty() ? QStringLiteral("Start your day by adding up to three priorities.")
                        : QStringLiteral("Take a little breathing room. You’ve earned it."));
    const QString emptyAction
        = today.isEmpty() ? QStringLiteral("Plan my day") : QStringLiteral("Review today’s tasks");
    if (m_emptyButton->text() != emptyAction) {
        m_emptyButton->setText(emptyAction);
        m_emptyButton->updateGeometry();
    }
}

// This relies on the ids having matched, so row `i` belongs to `pending[i]`. Children are found by
// the object names set in `buildPriorityRow`. The number badge and colours depend only on position
// and so stay valid.
void TodayPage::updatePriorityRows(const QList<DailyPriority> &pending)
{
    for (int i = 0; i < pending.size(); ++i) {
        if (auto *title
            = m_rowWidgets[i]->findChild<ElidedLines *>(QStringLiteral("priorityTitle")))
            title->setText(pending[i].title);
        if (auto *time = m_rowWidgets[i]->findChild<QLabel *>(QStringLiteral("priorityTime"))) {
            Ui::setText(time, plannedTime(pending[i]));
            time->setVisible(pending[i].plannedTime.has_value());
        }
        if (auto *detail
            = m_rowWidgets[i]->findChild<ElidedLines *>(QStringLiteral("priorityDetail"))) {
            detail->setText(pending[i].detail);
            detail->setVisible(!pending[i].detail.isEmpty());
        }
    }
}

// Empty when no time is planned. The label showing it is hidden in that case too.
QString TodayPage::plannedTime(const DailyPriority &task) const
{
    return task.plannedTime ? DateText::shortTime(*task.plannedTime, m_store.view.calendar())
                            : QString();
}

// The style is chosen by position `i`, not by the task, so the first pending row always gets the
// first style. The layout order is fixed: badge, icon, texts, spacing, buttons. `fitPriorityRows`
// reaches the texts as item 2, so inserting anything before them breaks it.
QWidget *TodayPage::buildPriorityRow(int i, const DailyPriority &p)
{
    const auto style = TodayLooks::priorityRowStyle(i);
    auto *row = new TintedFrame(Theme::withAlpha(style.tint, 0.065), Theme::Radius::inset);
    row->setObjectName(QStringLiteral("priorityRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(Theme::Space::comfortable, Theme::Space::comfortable,
        Theme::Space::comfortable, Theme::Space::comfortable);
    line->setSpacing(kPriorityGap);
    auto *badge = new TintedFrame(Theme::withAlpha(Theme::ink(), 0.04), Theme::Radius::capsule);
    badge->setFixedSize(42, 48);
    auto *badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    auto *number = Ui::label(
        QString::number(i + 1), Theme::font(Theme::TextSize::title, QFont::DemiBold), Theme::ink());
    number->setAlignment(Qt::AlignCenter);
    badgeLayout->addWidget(number);
    line->addWidget(badge);
    auto *icon = new SymbolView(style.icon, 21, style.iconColor, QSize(48, 48));
    icon->setObjectName(QStringLiteral("priorityIcon"));
    icon->setBackground(Theme::withAlpha(style.iconColor, 0.12), 15);
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::Space::snug);
    auto *title = new ElidedLines(kTitleLines);
    title->setFont(Theme::font(Theme::TextSize::title3, QFont::DemiBold));
    title->setColor(Theme::ink());
    title->setText(p.title);
    title->setObjectName(QStringLiteral("priorityTitle"));
    texts->addWidget(title);
    // The time planned for it, as the Calendar page shows it.
    auto *time = Ui::label(
        plannedTime(p), Theme::font(Theme::TextSize::callout, QFont::DemiBold), Theme::secondary());
    time->setObjectName(QStringLiteral("priorityTime"));
    time->setVisible(p.plannedTime.has_value());
    texts->addWidget(time);
    auto *detail = new ElidedLines(kDetailLines);
    detail->setFont(Theme::callout());
    detail->setColor(Theme::secondary());
    detail->setText(p.detail);
    detail->setObjectName(QStringLiteral("priorityDetail"));
    detail->setVisible(!p.detail.isEmpty());
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    line->addSpacing(Theme::Space::tiny);
    line->addWidget(buildPriorityButtons(i, p));
    return row;
}

// The first row's Done button is filled with the accent colour; the others are outlined.
QWidget *TodayPage::buildPriorityButtons(int i, const DailyPriority &p)
{
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("priorityButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(kPriorityGap);
    auto *done = new ShapeButton(QStringLiteral("Done"));
    done->setSymbol(QStringLiteral("checkmark"));
    done->setFont(Theme::font(Theme::TextSize::callout, QFont::DemiBold));
    constexpr int kDonePaddingY = 11;
    done->setPadding(Theme::Space::large, kDonePaddingY);
    if (i == 0)
        done->setLook({ .foreground = Theme::canvas(),
            .fill = Theme::accent(),
            .stroke = Theme::withAlpha(Theme::accent(), 0),
            .radius = Theme::Radius::capsule });
    else
        done->setLook({ .foreground = Theme::accent(),
            .stroke = Theme::withAlpha(Theme::accent(), 0.35),
            .radius = Theme::Radius::capsule });
    done->setAccessibleName(
        QStringLiteral("Done, mark ") + OutsideText::title(p.title) + QStringLiteral(" complete"));
    // The actions capture the task's id, not its row index, so a click finishes that task even if
    // the rows were rebuilt in between.
    const QUuid id = p.id;
    connect(done, &QAbstractButton::clicked, this, [this, id] { finishPriority(id); });
    buttonRow->addWidget(done);

    auto *actions = new MenuButton(QString());
    actions->setSymbol(QStringLiteral("ellipsis"), Theme::secondary(), 14);
    actions->setFixedSize(28, 28);
    actions->setFill(Theme::withAlpha(Theme::ink(), 0.045), 8);
    actions->setAccessibleName(QStringLiteral("Actions for ") + OutsideText::title(p.title));
    actions->menu()->addAction(
        QStringLiteral("Mark complete"), this, [this, id] { finishPriority(id); });
    // Editing opens the day planner for today, the same as the card's header button, not a
    // single-task editor.
    actions->menu()->addAction(QStringLiteral("Edit task"), this, [this] {
        m_ui.planning = m_store.view.now();
        m_ui.publish();
    });
    buttonRow->addWidget(actions);
    return buttons;
}

// Runs over every row only when the compact state flips, so repeated resizes on the same side of
// the width limit cost nothing.
void TodayPage::fitPriorityRows()
{
    // A narrow card gives the title the row: the task's picture goes and the buttons
    // move under the texts.
    const bool compact = m_prioritiesCard->width() < kCompactPriorityCard;
    if (compact == m_compactRows)
        return;
    m_compactRows = compact;
    for (QWidget *row : std::as_const(m_rowWidgets)) {
        auto *line = static_cast<QHBoxLayout *>(row->layout());
        auto *texts = static_cast<QVBoxLayout *>(line->itemAt(2)->layout());
        auto *buttons = row->findChild<QWidget *>(QStringLiteral("priorityButtons"));
        row->findChild<QWidget *>(QStringLiteral("priorityIcon"))->setVisible(!compact);
        // The buttons are taken from whichever layout holds them; removing from the other one does
        // nothing. They are then placed under the texts when compact, or back at the row's end
        // when wide.
        line->removeWidget(buttons);
        texts->removeWidget(buttons);
        if (compact)
            texts->addWidget(buttons, 0, Qt::AlignLeft);
        else
            line->addWidget(buttons);
    }
}

// Whether a session runs is judged from the stored focus end alone. While it runs, only the
// countdown text changes; the idle controls are left as they are.
void TodayPage::refreshFocus()
{
    const bool running = m_store.view.data().focusEnd.has_value();
    // The button pressed is hidden: the keyboard stays with its counterpart.
    if (running)
        FocusHandover::replace(m_focusIdle, m_focusRunning, m_viewSession);
    else
        FocusHandover::replace(m_focusRunning, m_focusIdle, m_startFocus);
    if (running) {
        Ui::setText(m_countdown, m_store.focus.focusText());
        return;
    }
    // `m_chips` was built from this same list, so index `i` names the same minutes in both.
    const auto chips = FocusRules::todayChips();
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool selected = chips[i] == m_ui.focusLength;
        m_chips[i]->setLook({ .foreground = selected ? Theme::canvas() : Theme::ink(),
            .fill = selected ? Theme::accent() : Theme::withAlpha(Theme::ink(), 0.045),
            .radius = Theme::Radius::capsule });
        // Selection is shown by the fill and told to assistive tools. The button's own checked
        // state is kept off, so the look set here is the one drawn.
        m_chips[i]->setChecked(false);
        AccessibleControls::setSelected(m_chips[i], selected);
    }
    m_customRow->setVisible(m_ui.customFocus);
    if (m_slider->value() != m_ui.focusLength) {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_ui.focusLength);
    }
    Ui::setText(m_sliderValue, QString::number(m_ui.focusLength) + QStringLiteral(" min"));
}

// Gathers four goals. Tasks count completed against planned. Water counts acknowledged check-ins
// against 6. Move counts idle-break minutes, including an ongoing break, against 60. Rest counts
// sleep minutes against 480. `m_progressClipped` records whether any stored span ends after now.
void TodayPage::refreshProgress(const QList<DailyPriority> &today)
{
    const SavedState &data = m_store.view.data();
    const Instant now = m_store.view.now();
    int done = 0;
    for (const auto &t : today)
        done += t.completedAt ? 1 : 0;
    const int planned = int(today.size());
    const int water = m_store.plan.wellbeingCount(WellbeingKind::water, now);
    const Calendar &calendar = m_store.view.calendar();
    const qint64 move = ActivityTime::minutes(data.idleBreaks.value_or(QList<IdleBreak> {}), now,
        m_store.plan.ongoingIdleBreak(), calendar, now);
    const qint64 rest = ActivityTime::minutes(
        data.sleepIntervals.value_or(QList<IdleBreak> {}), now, std::nullopt, calendar, now);
    m_progressClipped = false;
    for (const auto *spans : { &data.idleBreaks, &data.sleepIntervals })
        for (const IdleBreak &span : spans->value_or(QList<IdleBreak> {}))
            m_progressClipped = m_progressClipped || span.ended > now;
    // Example: 2 of 3 tasks done, 6 waters, 30 move minutes and 500 rest minutes give 0.67, 1.0,
    // 0.5 and 1.04. Two fractions are at least 1, so the centre reads "2/4". With no planned tasks
    // the first fraction is 0, not a division by zero.
    const QList<double> fractions { planned > 0 ? double(done) / planned : 0.0, water / 6.0,
        move / 60.0, rest / 480.0 };
    int met = 0;
    for (double f : fractions)
        met += f >= 1.0 ? 1 : 0;
    const auto colors = goalColors();
    QList<Rings::Ring> rings;
    // Rings shrink by 20 from 148 (148, 128, 108, 88), each 8 wide. A fraction over 1 fills its
    // ring only once, though it still counted as met above.
    for (int i = 0; i < 4; ++i)
        rings.append({ qreal(148 - 20 * i), 8, std::min(fractions[i], 1.0), colors[i],
            Theme::withAlpha(Theme::ink(), 0.045) });
    m_rings->setRings(rings);
    Ui::setText(m_goalsMet, QString::number(met) + QStringLiteral("/4"));
    m_rings->setAccessibleName(QString::number(met) + QStringLiteral(" of 4 goals met"));
    const QStringList values { QString::number(done) + QLatin1Char('/') + QString::number(planned),
        QString::number(water) + QStringLiteral("/6"), ActivityTime::label(move),
        ActivityTime::label(rest) };
    // Each line's spoken name joins the goal's title with the same value it shows.
    for (int i = 0; i < 4; ++i) {
        Ui::setText(m_lineValues[i], values[i]);
        m_lineValues[i]->setAccessibleName(
            QString::fromLatin1(kGoalTitles[i]) + QLatin1Char(' ') + values[i]);
    }
}

void TodayPage::refreshInspiration()
{
    const auto sentences = TodayRules::inspirations();
    // The stored index is clamped into the list's range, so an out-of-range index shows the
    // nearest end: 9 with five sentences shows the last one.
    const int index = std::clamp(m_ui.inspirationIndex, 0, int(sentences.size()) - 1);
    m_quote->setQuote(sentences[index]);
    m_dots->setCurrent(index);
}
