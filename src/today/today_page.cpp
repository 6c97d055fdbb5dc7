// SPDX-License-Identifier: GPL-3.0-or-later
#include "today/today_page.h"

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
#include "model/outside_text.h"
#include "model/planning/daily_planning.h"
#include "model/time/day_span.h"
#include "model/wellbeing/wellbeing_check_in.h"
#include "today/core/today_rules.h"
#include "today/today_parts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/ring_view.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

using namespace TodayParts;

TodayPage::TodayPage(PageContext &context, QWidget *parent)
    : PageView(parent)
    , m_store(context.store)
    , m_ui(context.ui)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(Theme::Space::cardInset);
    buildHeader(page);

    buildPrioritiesCard();
    buildFocusCard();
    buildProgressCard();
    buildInspirationCard();
    m_cards = new QWidget;
    page->addWidget(m_cards);

    m_status = Ui::label(QString(), Theme::caption(), Theme::secondary());
    m_status->setContentsMargins(Theme::Space::tiny, 0, Theme::Space::tiny, 0);
    page->addWidget(m_status);
    page->addStretch();

    m_progressCompanion = new ProgressCardCompanion(this);
    m_progressCard->installEventFilter(this);
    m_prioritiesCard->installEventFilter(this);
    m_headerBox->installEventFilter(this);
    // The card moves with its container too (the header or status line changing height).
    m_cards->installEventFilter(this);
    arrange(TodayRules::fitsWide(width()));
    refresh();
}

void TodayPage::buildHeader(QVBoxLayout *page)
{
    m_headerBox = new QWidget;
    m_headerBox->setMinimumHeight(160);
    auto *row = new QHBoxLayout(m_headerBox);
    row->setContentsMargins(0, 0, headerRoom(), 0);
    row->setSpacing(Theme::Space::section);
    auto *column = new QVBoxLayout;
    constexpr int kDateGreetingGap = 9;
    column->setSpacing(kDateGreetingGap);
    column->setAlignment(Qt::AlignVCenter);
    m_date = Ui::label(QString(), Theme::title2(), Theme::secondary());
    m_greeting = new TwoToneLabel;
    constexpr int kGreetingSize = 42;
    m_greeting->setFont(Theme::rounded(kGreetingSize, QFont::Bold));
    m_greeting->setMinimumWidth(100);
    column->addWidget(m_date);
    column->addWidget(m_greeting);
    column->addWidget(
        Ui::label(QStringLiteral("A calmer, more focused you is a few small steps away."),
            Theme::font(Theme::TextSize::figure), Theme::secondary(), true));
    row->addLayout(column, 1);
    page->addWidget(m_headerBox);
}

void TodayPage::arrange(bool wide)
{
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    delete m_cardsLayout;
    if (wide) {
        auto *row = new QHBoxLayout(m_cards);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kCardSpacing);
        row->setAlignment(Qt::AlignTop);
        m_left = new QVBoxLayout;
        m_left->setSpacing(kCardSpacing);
        m_left->addWidget(m_prioritiesCard);
        m_left->addWidget(m_focusCard);
        m_left->addStretch();
        m_right = new QVBoxLayout;
        m_right->setSpacing(kCardSpacing);
        m_right->addWidget(m_progressCard);
        m_right->addWidget(m_inspirationCard);
        m_right->addStretch();
        row->addLayout(m_left, 1);
        row->addLayout(m_right, 0);
        m_cardsLayout = row;
    } else {
        auto *column = new QVBoxLayout(m_cards);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kCardSpacing);
        column->addWidget(m_prioritiesCard);
        constexpr int kGapBelowPriorities = 180;
        column->addSpacing(kGapBelowPriorities);
        column->addWidget(m_progressCard);
        column->addWidget(m_focusCard);
        column->addWidget(m_inspirationCard);
        m_left = m_right = nullptr;
        m_cardsLayout = column;
    }
    // In one column the progress and inspiration cards take the full width.
    for (Card *card : { m_progressCard, m_inspirationCard }) {
        if (wide)
            card->setFixedWidth(TodayRules::kRightColumn);
        else {
            card->setMinimumWidth(0);
            card->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    // Side by side the companion and its note stand beside the greeting; stacked they
    // sit over the progress card below it, and the greeting takes the whole width.
    m_headerBox->layout()->setContentsMargins(0, 0, headerRoom(), 0);
    m_headerBox->layout()->activate();
    m_cardsLayout->activate();
    placeCompanion();
    fitGreeting();
}

int TodayPage::headerRoom() const
{
    return m_wide ? TodayRules::kRightColumn : 0;
}

void TodayPage::placeCompanion()
{
    if (!m_progressCompanion)
        return;
    // Over the card's top trailing corner, 2 px in, resting on the card's top border: the
    // picture ends in the laptop's open base, which must not cut across the border.
    const QRect card(m_progressCard->mapTo(this, QPoint(0, 0)), m_progressCard->size());
    m_progressCompanion->move(card.right() + 1 - m_progressCompanion->width() - 2,
        card.top() + 1 - m_progressCompanion->height());
    m_progressCompanion->raise();
}

void TodayPage::resizeEvent(QResizeEvent *event)
{
    PageView::resizeEvent(event);
    arrange(TodayRules::fitsWide(width()));
    placeCompanion();
    fitGreeting();
}

bool TodayPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_prioritiesCard && event->type() == QEvent::Resize)
        fitPriorityRows();
    if (watched == m_headerBox && event->type() == QEvent::Resize)
        fitGreeting();
    if ((watched == m_progressCard || watched == m_cards)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeCompanion();
    return PageView::eventFilter(watched, event);
}

QList<DailyPriority> TodayPage::todayTasks() const
{
    return DailyPlanning::tasks(
        m_store.view.data().dailyPriorities.value_or(QList<DailyPriority> {}), m_store.view.now(),
        m_store.view.calendar());
}

void TodayPage::finishPriority(const QUuid &id)
{
    m_store.plan.completePriority(id);
}

void TodayPage::drankWater()
{
    m_store.plan.logWellbeing({ WellbeingKind::water });
}

void TodayPage::refresh()
{
    const Instant now = m_store.view.now();
    const Calendar &calendar = m_store.view.calendar();
    // The store publishes every second, but the date, the priorities and most of the
    // progress hold for the whole day and move only with the document: they are worked
    // out again only then. Time spent away from the keyboard grows while it lasts, and a
    // span still running past now (the clock set back) grows with it.
    const bool newDay = m_day.moveTo(now, calendar);
    if (newDay)
        Ui::setText(m_date, TodayRules::dateLine(now, calendar, QLocale().name()));
    const bool newDocument = newDay || m_revision != m_store.view.dataRevision();
    m_revision = m_store.view.dataRevision();
    const bool away = m_store.plan.ongoingIdleBreak().has_value();
    const bool progressMoves = newDocument || away || m_wasAway || m_progressClipped;
    m_wasAway = away;

    fitGreeting();
    Ui::setText(m_status, m_store.view.status());
    if (newDocument || progressMoves) {
        const QList<DailyPriority> today = todayTasks();
        if (newDocument)
            refreshPriorities(today);
        refreshProgress(today);
    }
    refreshFocus();
    refreshInspiration();
}

void TodayPage::fitGreeting()
{
    // Drawn as written, spaces included, on one line.
    QString name = OutsideText::shown(
        TodayRules::displayName(m_store.view.data().preferences.name), OutsideText::kTitleMaximum);
    for (QChar &c : name)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    const QString greeting = TodayRules::greeting(m_store.view.calendar().hour(m_store.view.now()));
    const QString full = greeting + QLatin1Char(' ') + name;
    // One line, shrinking down to 0.65 of 42 px; a name still too long is shortened with
    // "…" so that it never runs under the companion's note.
    const int available = std::max(100, m_headerBox->width() - headerRoom());
    // Refreshed on every tick: the fonts are measured again only for a new text or room.
    if (full == m_fittedGreeting && available == m_fittedRoom)
        return;
    m_fittedGreeting = full;
    m_fittedRoom = available;
    int pixels = 42;
    while (pixels > 28
        && QFontMetrics(Theme::rounded(pixels, QFont::Bold)).horizontalAdvance(full) > available)
        --pixels;
    const QFontMetrics metrics(Theme::rounded(pixels, QFont::Bold));
    const int room = available - metrics.horizontalAdvance(greeting + QLatin1Char(' '));
    const QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(0, room));
    m_greeting->setRuns(greeting + QLatin1Char(' '), Theme::ink(), shown, Theme::accent());
    m_greeting->setAccessibleName(OutsideText::named(full, full.size()));
    Ui::setToolTip(m_greeting, shown == name ? QString() : full);
    if (m_greeting->font().pixelSize() != pixels)
        m_greeting->setFont(Theme::rounded(pixels, QFont::Bold));
}

QWidget *createTodayPage(PageContext &context)
{
    return new TodayPage(context);
}
