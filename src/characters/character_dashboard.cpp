// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/character_dashboard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/store/store_view.h"
#include "app/store/visit_preview.h"
#include "characters/character_page_rules.h"
#include "characters/core/character_library.h"
#include "characters/reaction_card.h"
#include "companion/mid_body_companion.h"
#include "model/reminders/moment_factory.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/dashboard_art.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/pill.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

namespace
{
// The filter chips and the refresh button share one height.
constexpr int kChipPaddingH = 17;
constexpr int kChipPaddingV = 11;

const QString kRefreshSentence
    = QStringLiteral("All 35 reactions and their voices are included in your download.");

// The header's warm band: a leading-to-trailing gradient in a rounded rectangle.
// On a narrow page the note, then the picture, give way to the text.
class HeaderBand : public QWidget
{
public:
    using QWidget::QWidget;

    void setDecorations(QWidget *art, QWidget *note)
    {
        m_art = art;
        m_note = note;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!m_art || !m_note)
            return;
        const QMargins margins = layout()->contentsMargins();
        const int spacing = layout()->spacing();
        const int text = width() - margins.left() - margins.right();
        constexpr int kLeastText = 240;
        const int withArt = m_art->width() + spacing + kLeastText;
        m_art->setVisible(text >= withArt);
        // The picture stands on the band's lower edge; without it the text keeps a margin.
        layout()->setContentsMargins(
            margins.left(), margins.top(), margins.right(), m_art->isVisible() ? 0 : margins.top());
        m_note->setVisible(text >= withArt + spacing + m_note->width());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, QColor::fromRgbF(0.98f, 0.94f, 0.85f));
        gradient.setColorAt(1, QColor::fromRgbF(1.0f, 0.97f, 0.91f));
        QPainterPath shape;
        constexpr qreal kBannerRadius = 23;
        shape.addRoundedRect(QRectF(rect()), kBannerRadius, kBannerRadius);
        painter.fillPath(shape, gradient);
    }

private:
    QWidget *m_art = nullptr;
    QWidget *m_note = nullptr;
};

// The companion's note, tilted by -7 degrees about its centre.
class TiltedNote : public QWidget
{
public:
    TiltedNote(const QString &text, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
    {
        setAccessibleName(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // The note keeps the lines it was written in: at least 200 wide, wider where the
        // font's longest line needs it, never wrapping a line in two.
        m_width = DashboardArt::noteWidth(text, kWidth, kWidestNote);
        const int height = int(DashboardArt::noteHeight(text, m_width)) + 40;
        // 8 px of trailing room beside the tilted note.
        setFixedSize(int(std::ceil(m_width)) + 30 + 8, height);
    }

    static constexpr int kWidth = 200;
    static constexpr int kWidestNote = 260;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate((width() - 8) / 2.0, height() / 2.0);
        painter.rotate(-7);
        const qreal noteHeight = DashboardArt::noteHeight(m_text, m_width);
        DashboardArt::drawNote(
            painter, QRectF(-m_width / 2.0, -noteHeight / 2.0 - 6, m_width, noteHeight), m_text);
    }

private:
    QString m_text;
    qreal m_width = kWidth;
};

} // namespace

CharacterDashboard::CharacterDashboard(StoreView &store, VisitPreview &visits,
    CharacterLibrary *library, const PageServices &services, UseHandler onUse, QWidget *parent)
    : PageView(parent)
    , m_store(store)
    , m_visits(visits)
    , m_library(library)
    , m_services(services)
    , m_onUse(std::move(onUse))
    , m_ui { CharacterPageRules::kAll, std::nullopt }
    , m_animation(services.frames.make(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::wide);
    layout->addWidget(buildHeader());
    layout->addWidget(buildFilters());

    m_pickerRow = new QWidget(this);
    auto *pickerLayout = new QHBoxLayout(m_pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    auto *pickerLabel = Ui::label(QStringLiteral("Companion"), Theme::body(), Theme::ink());
    m_picker = new QComboBox(m_pickerRow);
    m_picker->setFixedWidth(280);
    m_picker->setAccessibleName(QStringLiteral("Companion"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pickerLabel->setBuddy(m_picker);
    pickerLayout->addWidget(pickerLabel);
    pickerLayout->addWidget(m_picker);
    pickerLayout->addStretch(1);
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (m_library)
            m_library->select(m_picker->itemData(index).toString());
    });
    layout->addWidget(m_pickerRow);

    m_status = new ElidedLine(this);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setFont(Theme::caption());
    m_status->setColor(Theme::secondary());
    layout->addWidget(m_status);

    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    // The cards' own shadow margins are part of the 16 px gaps.
    m_gridLayout->setHorizontalSpacing(Theme::Space::large - 2 * ReactionCard::kShadowRoom);
    m_gridLayout->setVerticalSpacing(Theme::Space::large - 2 * ReactionCard::kShadowRoom);
    for (int column = 0; column < 4; ++column) {
        m_gridLayout->setColumnStretch(column, 1);
        m_gridLayout->setColumnMinimumWidth(column, 10);
    }
    layout->addWidget(m_grid);

    m_popularNote = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
    m_popularNote->setTextFormat(Qt::PlainText);
    layout->addWidget(m_popularNote);
    layout->addWidget(
        Ui::label(QStringLiteral("Preview visits do not change your reminder schedule or history."),
            Theme::caption(), Theme::secondary(), true));
    layout->addStretch(1);

    // Each tick sets when the next one is due: on the next step of a card on screen, and
    // never more often than the frame rate.
    connect(m_animation, &FrameTicker::ticked, this, &CharacterDashboard::animateVisibleCards);
    if (m_library)
        connect(m_library, &CharacterLibrary::changed, this, &CharacterDashboard::updateLibrary);

    updateLibrary();
    refresh();
}

QWidget *CharacterDashboard::buildHeader()
{
    auto *band = new HeaderBand(this);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(Theme::Space::wide, Theme::Space::comfortable, Theme::Space::wide, 0);
    row->setSpacing(Theme::Space::pageTop);

    auto *art = new QWidget(band);
    art->setFixedSize(220, 178);
    auto *picture = new KelvoDashboardArt(QString::fromLatin1(DashboardArt::kThinking),
        QStringLiteral("Kelvo resting his chin on his hand with a friendly smile"), art);
    picture->setGeometry(0, 0, 220, 178);
    auto *marks = new CharacterAccentMarks(art);
    // The tilted strokes reach past their nominal 6 × 45 frame: room so none is cut.
    constexpr QSize kMarksRoom(18, 56);
    marks->setGeometry(220 - kMarksRoom.width(), 25, kMarksRoom.width(), kMarksRoom.height());
    row->addWidget(art, 0, Qt::AlignVCenter);

    auto *text = new QVBoxLayout;
    text->setSpacing(Theme::Space::medium);
    text->addWidget(new Pill(QStringLiteral("YOUR COMPANION"), QStringLiteral("sparkles"), band), 0,
        Qt::AlignLeft);
    m_heading = new ElidedLine(band);
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_heading->setFont(Theme::rounded(Theme::TextSize::dashboardTitle, QFont::Bold));
    m_heading->setColor(Theme::ink());
    m_heading->setFixedHeight(QFontMetrics(m_heading->font()).height() + 4);
    text->addWidget(m_heading);
    text->addWidget(Ui::label(
        QStringLiteral("Choose Kelvo’s favorite reaction. Every expression has its own facial "
                       "and hand movements. You can also choose any reaction when editing a "
                       "reminder."),
        Theme::font(Theme::TextSize::control), Theme::secondary(), true));
    row->addLayout(text, 1);

    auto *note = new TiltedNote(
        QStringLiteral("Same Kelvo.\nDifferent moods\nfor different days. ☺"), band);
    row->addWidget(note, 0, Qt::AlignVCenter);
    band->setDecorations(art, note);
    return band;
}

QWidget *CharacterDashboard::buildFilters()
{
    auto *block = new QWidget(this);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::medium);

    // The chips wrap onto more rows on a narrow page rather than run past its edge.
    auto *chips = new QWidget(block);
    auto *row = new FlowLayout(Theme::Space::compact, Theme::Space::compact, chips);
    for (const QString &filter : CharacterPageRules::filters()) {
        auto *chip = new ShapeButton(filter, chips);
        chip->setPadding(kChipPaddingH, kChipPaddingV);
        // One chip of the row is the chosen one: it reads as selected, never as checked.
        AccessibleControls::setRole(chip, QAccessible::Button);
        chip->setAccessibleName(filter + QStringLiteral(" reactions"));
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { chooseFilter(filter); });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    layout->addWidget(chips);

    auto *refreshRow = new QHBoxLayout;
    refreshRow->addStretch(1);
    m_refresh = new ShapeButton(QStringLiteral("Refresh characters"), block);
    m_refresh->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
    m_refresh->setFont(Theme::font(Theme::TextSize::callout, QFont::Medium));
    m_refresh->setPadding(Theme::Space::xlarge, kChipPaddingV);
    m_refresh->setLook(
        { Theme::ink(), Theme::surface(), Theme::withAlpha(Theme::ink(), 0.06), 1, -1 });
    // Starts no sync: it only replaces the library's status line.
    connect(m_refresh, &QAbstractButton::clicked, this, [this] {
        if (m_library)
            m_library->setStatus(kRefreshSentence);
    });
    refreshRow->addWidget(m_refresh);
    layout->addLayout(refreshRow);
    return block;
}

void CharacterDashboard::chooseFilter(const QString &filter)
{
    m_ui.filter = filter;
    refresh();
}

void CharacterDashboard::select(const QString &reactionID)
{
    m_ui.selectedReactionID = reactionID;
    refresh();
}

void CharacterDashboard::preview(const CharacterReaction &reaction)
{
    m_visits.previewVisit(MomentFactory::characterPreview(reaction, m_store.clockNow()));
}

void CharacterDashboard::rebuildGrid(const QList<CharacterReaction> &reactions)
{
    // Hidden at once: until the event loop deletes them, they would still be listed to a
    // screen reader and drawn where the layout left them.
    for (ReactionCard *card : std::as_const(m_cards)) {
        m_gridLayout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    // One start for the whole grid: the cards' scenes step together, so a tick that
    // paints one card's new frame paints the others' too, instead of one tick each.
    const Instant started = m_services.clock.now();
    for (qsizetype i = 0; i < reactions.size(); ++i) {
        const CharacterReaction &reaction = reactions[i];
        auto *card = new ReactionCard(reaction, m_services, m_grid);
        card->stage()->restartAt(started);
        connect(
            card, &ReactionCard::selectRequested, this, [this, id = reaction.id] { select(id); });
        connect(card, &ReactionCard::useRequested, this, [this, reaction] {
            select(reaction.id);
            if (m_onUse)
                m_onUse(reaction);
        });
        connect(
            card, &ReactionCard::previewRequested, this, [this, reaction] { preview(reaction); });
        m_gridLayout->addWidget(card, int(i / m_gridColumns), int(i % m_gridColumns));
        m_cards.append(card);
    }
}

QSize CharacterDashboard::minimumSizeHint() const
{
    // The grid's least width is that of its columns at the moment: it must not keep the
    // page from narrowing into fewer of them.
    return { kNarrowest, PageView::minimumSizeHint().height() };
}

void CharacterDashboard::resizeEvent(QResizeEvent *event)
{
    PageView::resizeEvent(event);
    // Four cards a row where they fit at their least width, else two, else one.
    const int least = m_cards.isEmpty() ? 0 : m_cards.first()->minimumSizeHint().width();
    const int gap = m_gridLayout->horizontalSpacing();
    int columns = 4;
    while (columns > 1 && columns * least + (columns - 1) * gap > width())
        columns /= 2;
    if (columns == m_gridColumns)
        return;
    m_gridColumns = columns;
    for (int column = 0; column < 4; ++column) {
        m_gridLayout->setColumnStretch(column, column < columns ? 1 : 0);
        m_gridLayout->setColumnMinimumWidth(column, column < columns ? 10 : 0);
    }
    for (ReactionCard *card : std::as_const(m_cards))
        m_gridLayout->removeWidget(card);
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards[i], int(i / columns), int(i % columns));
}

void CharacterDashboard::refresh()
{
    const SavedState &data = m_store.data();
    const QList<CharacterReaction> reactions
        = CharacterPageRules::reactions(m_ui.filter, data.reminders);
    QStringList ids;
    for (const CharacterReaction &reaction : reactions)
        ids << reaction.id;
    if (ids != m_shownIds || m_cards.size() != reactions.size()) {
        m_shownIds = ids;
        rebuildGrid(reactions);
    }

    const QString selected
        = CharacterPageRules::selectedId(m_ui.selectedReactionID, data.preferences);
    const bool animated = data.preferences.animateCharacter.value_or(true);
    const AppLanguage language = data.preferences.language.value_or(AppLanguage::english);
    for (ReactionCard *card : std::as_const(m_cards))
        card->setLook(card->reaction().id == selected, animated, language);

    for (ShapeButton *chip : std::as_const(m_chips)) {
        const bool chosen = chip->text() == m_ui.filter;
        AccessibleControls::setSelected(chip, chosen);
        // The store publishes every second: restyle only a chip whose state changed.
        const QVariant styledChosen = chip->property("styledChosen");
        if (styledChosen.isValid() && styledChosen.toBool() == chosen)
            continue;
        chip->setProperty("styledChosen", chosen);
        chip->setFont(Theme::font(Theme::TextSize::body, chosen ? QFont::DemiBold : QFont::Medium));
        chip->setLook({ .foreground = chosen ? Theme::accent() : Theme::ink(),
            .fill = chosen ? Theme::softGreen() : Theme::surface() });
    }
    const auto note = CharacterPageRules::popularNote(m_ui.filter, reactions.isEmpty());
    m_popularNote->setVisible(note.has_value());
    Ui::setText(m_popularNote, note.value_or(QString()));
    updateAnimation();
}

void CharacterDashboard::updateLibrary()
{
    const bool busy = m_library && m_library->busy();
    m_heading->setText(QStringLiteral("Meet ")
        + (m_library ? m_library->displayName() : QStringLiteral("Kelvo")) + QStringLiteral("."));
    m_refresh->setText(busy ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh characters"));
    m_refresh->setEnabled(!busy);

    const QList<LibraryCharacter> characters
        = m_library ? m_library->characters() : QList<LibraryCharacter> {};
    m_pickerRow->setVisible(!characters.isEmpty());
    m_picker->clear();
    for (const auto &[name, value] : CharacterPageRules::companionOptions(characters))
        m_picker->addItem(name, value);
    if (m_library)
        m_picker->setCurrentIndex(m_picker->findData(m_library->selected()));

    const QString status = m_library ? m_library->status() : QString();
    const bool failed = CharacterPageRules::showsLibraryStatus(status);
    m_status->setVisible(failed);
    m_status->setText(failed ? status : QString());
}

void CharacterDashboard::shown()
{
    m_onScreen = true;
    updateAnimation();
}

void CharacterDashboard::hidden()
{
    m_onScreen = false;
    updateAnimation();
}

void CharacterDashboard::updateAnimation()
{
    bool any = false;
    for (ReactionCard *card : std::as_const(m_cards))
        any = any || card->stage()->animated();
    if (!m_onScreen || !any)
        m_animation->stop();
    else if (!m_animation->isActive())
        // The store publishes every second: a frame already waited for keeps its time.
        m_animation->start(kFrameMilliseconds);
}

void CharacterDashboard::animateVisibleCards()
{
    const QRect onScreen = m_grid->visibleRegion().boundingRect();
    int painted = 0;
    std::optional<double> next;
    for (ReactionCard *card : std::as_const(m_cards)) {
        if (!card->geometry().intersects(onScreen))
            continue;
        if (card->frameDue()) {
            card->drawFrame();
            ++painted;
        }
        if (const std::optional<double> change = card->nextChange())
            next = std::min(next.value_or(*change), *change);
    }
    m_lastFramePainted = painted;
    m_framesPainted += painted;
    m_animation->start(nextFrameDelay(next));
}

int CharacterDashboard::nextFrameDelay(std::optional<double> nextChange)
{
    // Without a card on screen that will move, a slow look still finds the cards a scroll
    // brings into view.
    if (!nextChange)
        return kLongestSleepMilliseconds;
    return std::min(MidBodyScene::frameDelay(*nextChange), kLongestSleepMilliseconds);
}

bool CharacterDashboard::animating() const
{
    return m_animation->isActive();
}

int CharacterDashboard::nextFrameIn() const
{
    return m_animation->remainingTime();
}

QWidget *createCharacterPage(PageContext &context)
{
    ViewState &ui = context.ui;
    StoreView &store = context.store.view;
    return new CharacterDashboard(store, context.store.visits, context.services.characters,
        context.services, [&ui, &store](const CharacterReaction &reaction) {
            ui.editing = CharacterPageRules::reminderUsing(reaction, store.now());
            ui.publish();
        });
}
