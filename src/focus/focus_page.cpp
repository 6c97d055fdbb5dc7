// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus/focus_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

#include "app/store/store_view.h"
#include "companion/companion_factory.h"
#include "focus/core/focus_rules.h"
#include "model/reminders/schedule.h"
#include "ui/input/accessible_controls.h"
#include "ui/input/focus_handover.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

namespace
{
// The bar runs from 0 to 1000, so a share of 0.8 from FocusRules::progress shows as 800 and moves
// in steps of a tenth of a percent.
constexpr int kProgressScale = 1000;
// Against the stretches of 1 on either side: the bar takes the room up to its maximum.
constexpr int kProgressStretch = 100;
} // namespace

// Builds the card's column from top to bottom: the companion, the prompt, the time, two
// alternative panels, then the footnote. The idle panel holds the chips, Begin and Preview; the
// running panel holds the bar and End. It ends with refresh, so the first show already matches the
// store.
FocusPage::FocusPage(PageContext &context, QWidget *parent)
    : PageView(parent)
    , m_store(context.store)
    , m_ui(context.ui)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(Theme::Space::section);
    auto *card = new Card;
    page->addWidget(card);
    // The stretch below the card keeps the card at the top of the page instead of letting it grow
    // to fill the height.
    page->addStretch();
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, Theme::Space::medium, 0, Theme::Space::medium);
    column->setSpacing(Theme::Space::section);
    column->setAlignment(Qt::AlignHCenter);
    card->contentLayout()->addLayout(column);

    CompanionFactory::Scene scene;
    scene.kind = KelvoMessage::focus;
    scene.emotion = Emotion::caring;
    scene.waitingForFocus = true;
    scene.enabled = true;
    scene.catalogPreview = true;
    QWidget *companion = CompanionFactory::make(
        scene, context.services.clock, context.services.reduceMotion, context.services.frames);
    companion->setFixedHeight(145);
    companion->setMinimumWidth(200);
    // The width expands with the card, but the height stays fixed at 145, so the companion never
    // changes the column's height.
    companion->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(companion);

    QFont promptFont = Theme::title2();
    promptFont.setWeight(QFont::DemiBold);
    m_prompt = Ui::label(QString(), promptFont, Theme::ink());
    m_prompt->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_prompt);
    m_time
        = Ui::label(QString(), Theme::rounded(Theme::TextSize::timer, QFont::Light), Theme::ink());
    m_time->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_time);

    m_idle = new QWidget;
    auto *idle = new QVBoxLayout(m_idle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(Theme::Space::section);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(Theme::Space::small);
    chips->addStretch();
    // Each chip captures its own length. A click only writes the shared view state and publishes
    // it; the chip looks and the time label are set in refresh, not here.
    for (int minutes : FocusRules::pageChips()) {
        auto *chip = new ShapeButton(FocusRules::chipText(minutes));
        connect(chip, &QAbstractButton::clicked, this, [this, minutes] {
            m_ui.focusLength = minutes;
            m_ui.publish();
        });
        chip->setFont(Theme::body());
        chip->setPadding(Theme::Space::medium, Theme::Space::button);
        // m_chips is filled in the order of pageChips(), and refresh relies on that order to pair
        // m_chips[i] with lengths[i].
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch();
    idle->addLayout(chips);
    m_begin = Buttons::prominent(QStringLiteral("Begin focus"));
    m_begin->setFont(Theme::font(Theme::TextSize::title3, QFont::DemiBold));
    m_begin->setPadding(Theme::Space::cardInset, Theme::Space::compact);
    // The length is read at click time, so the last chip chosen before Begin decides the session's
    // length.
    connect(m_begin, &QAbstractButton::clicked, this,
        [this] { m_store.focus.startFocus(m_ui.focusLength); });
    idle->addWidget(m_begin, 0, Qt::AlignHCenter);
    m_preview = new ShapeButton(QStringLiteral("Preview finish"));
    m_preview->setFont(Theme::caption());
    m_preview->setPadding(Theme::Space::tiny, Theme::Space::hairline);
    m_preview->setLook({ .foreground = Theme::accent(), .radius = Theme::Radius::small });
    connect(m_preview, &QAbstractButton::clicked, this,
        [this] { m_store.focus.previewFocusCompletion(); });
    idle->addWidget(m_preview, 0, Qt::AlignHCenter);
    column->addWidget(m_idle);

    m_running = new QWidget;
    auto *running = new QVBoxLayout(m_running);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(Theme::Space::section);
    m_progress = new QProgressBar;
    m_progress->setRange(0, kProgressScale);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(300);
    m_progress->setFixedHeight(6);
    m_progress->setAccessibleName(QStringLiteral("Focus progress"));
    // Centred between stretches rather than by alignment, which would hold the bar at its
    // natural width (about 90 px): it takes up to its maximum, less in a narrow column.
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(m_progress, kProgressStretch);
    bar->addStretch(1);
    running->addLayout(bar);
    m_end = new ShapeButton(QStringLiteral("End session"));
    m_end->setFont(Theme::body());
    m_end->setPadding(Theme::Space::comfortable, Theme::Space::xsmall);
    m_end->setLook(
        { Theme::accent(), Theme::surface(), Theme::withAlpha(Theme::outline(), 0.9), 1, 7 });
    connect(m_end, &QAbstractButton::clicked, this, [this] { m_store.focus.stopFocus(); });
    running->addWidget(m_end, 0, Qt::AlignHCenter);
    column->addWidget(m_running);

    auto *footnote = Ui::label(
        QStringLiteral("Close the window and keep going. Your timer is saved.\nCompletion is "
                       "recorded quietly during pause or quiet hours."),
        Theme::caption(), Theme::secondary());
    footnote->setAlignment(Qt::AlignHCenter);
    column->addWidget(footnote);
    // Called last, once every widget exists, because refresh touches all of them.
    refresh();
}

// Whether a session is running comes only from focusEnd holding a value. The prompt, the time and
// the visible panel follow from it, and then either the bar or the chips are updated, never both.
void FocusPage::refresh()
{
    const SavedState &data = m_store.view.data();
    const bool running = data.focusEnd.has_value();
    Ui::setText(m_prompt,
        running ? QStringLiteral("You’ve got this. Stay with it.")
                : QStringLiteral("What deserves your attention?"));
    // Idle, the label shows the chosen length, so 25 shows "25:00". Running, it shows the store's
    // countdown text instead.
    Ui::setText(
        m_time, running ? m_store.focus.focusText() : FocusRules::lengthText(m_ui.focusLength));
    // The button pressed is hidden: the keyboard stays with its counterpart.
    if (running)
        FocusHandover::replace(m_idle, m_running, m_end);
    else
        FocusHandover::replace(m_running, m_idle, m_begin);
    if (running) {
        // Worked case: with 300 seconds left of 25 minutes the share is 0.8 and the bar's value is
        // 800. The value is written only when it differs, so a refresh with no change leaves the
        // bar alone.
        const qint64 remaining = Schedule::remaining(data.focusEnd, m_store.view.now());
        const double value = FocusRules::progress(remaining, data.focusMinutes);
        const int scaled = int(std::lround(value * kProgressScale));
        if (m_progress->value() != scaled)
            m_progress->setValue(scaled);
        // While a session runs, the chips are hidden and keep the look from the last idle refresh.
        return;
    }
    const auto lengths = FocusRules::pageChips();
    for (int i = 0; i < m_chips.size(); ++i) {
        // A focusLength that matches no chip, say 30 set elsewhere, leaves every chip gray and
        // none marked selected.
        const bool selected = lengths[i] == m_ui.focusLength;
        // Bordered, tinted with the accent when chosen, else gray.
        const QColor tint = selected ? Theme::accent() : Theme::gray();
        m_chips[i]->setLook(
            { tint, Theme::withAlpha(tint, 0.12), Theme::withAlpha(tint, 0.35), 1, 7 });
        AccessibleControls::setSelected(m_chips[i], selected);
    }
}

// Returns a widget with no parent; the caller places it and takes ownership.
QWidget *createFocusPage(PageContext &context)
{
    return new FocusPage(context);
}
