// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/reaction_card.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include "characters/character_page_rules.h"
#include "companion/mid_body_companion.h"
#include "model/character/character_reaction.h"
#include "model/outside_text.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"
#include "ui/window/page_context.h"

namespace
{

// Yellow breaks out to the final return, which also covers any value outside the enumeration.
QColor tintColor(CharacterPageRules::Tint tint)
{
    switch (tint) {
    case CharacterPageRules::Tint::blue:
        return Theme::blue();
    case CharacterPageRules::Tint::green:
        return Theme::green();
    case CharacterPageRules::Tint::orange:
        return Theme::orange();
    case CharacterPageRules::Tint::purple:
        return Theme::purple();
    case CharacterPageRules::Tint::yellow:
        break;
    }
    return Theme::yellow();
}

// At most `lines` lines of `text` in `width`, the last one elided.
QString elideToLines(const QString &text, const QFont &font, int width, int lines)
{
    // A label not yet laid out has no width, so the text is returned whole and the label wraps it.
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QString result;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString lineText = text.mid(line.textStart(), line.textLength());
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            result
                += QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        result += lineText;
    }
    layout.endLayout();
    return result;
}

// The card's accessible face: an item of the grid (a grouping reads as a bare frame),
// its selection as a state and "Select <title>" as an action.
class ReactionCardAccessible : public QAccessibleWidget
{
public:
    // Announced as a list item named after the reaction's title.
    explicit ReactionCardAccessible(ReactionCard *card)
        : QAccessibleWidget(card, QAccessible::ListItem, card->reaction().title)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = card()->isSelected();
        return state;
    }
    QStringList actionNames() const override
    {
        return { QStringLiteral("Select ") + card()->reaction().title };
    }
    // The single action does what a click does: it asks the page to select this card.
    void doAction(const QString &name) override
    {
        if (name == actionNames().first())
            emit card()->selectRequested();
    }

private:
    // The factory builds this interface only for ReactionCard objects.
    ReactionCard *card() const { return static_cast<ReactionCard *>(widget()); }
};

// Returning nullptr for other classes leaves them to other factories or Qt's defaults.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ReactionCard") && object && object->isWidgetType())
        return new ReactionCardAccessible(static_cast<ReactionCard *>(object));
    return nullptr;
}

// The stage paints its own solid tinted ground, so a new frame redraws only the figure
// and not the card's shapes behind it. It keeps clear of the card's rounded border.
class CardStage : public MidBodyCompanion
{
public:
    CardStage(const PageServices &services, const QColor &ground, QWidget *parent)
        : MidBodyCompanion(services.clock, services.reduceMotion, services.frames, parent)
    {
        // The ground is an opaque colour, so each frame paints over its own background.
        setGround(ground);
    }

    // The constructor uses this as the stage's left and right margin inside the stage area.
    static constexpr int kBorderRoom = 6;
};

// `tint` at `opacity` over the card's surface, as one opaque colour.
QColor overSurface(const QColor &tint, double opacity)
{
    const QColor surface = Theme::surface();
    const auto mix
        = [opacity](double over, double under) { return over * opacity + under * (1 - opacity); };
    return QColor::fromRgbF(float(mix(tint.redF(), surface.redF())),
        float(mix(tint.greenF(), surface.greenF())), float(mix(tint.blueF(), surface.blueF())));
}

} // namespace

ReactionCard::ReactionCard(
    const CharacterReaction &reaction, const PageServices &services, QWidget *parent)
    : QWidget(parent)
    , m_reaction(reaction)
    , m_tint(tintColor(CharacterPageRules::tint(reaction.id)))
{
    // The static initialiser installs the accessibility factory once per process, when the first
    // card is built.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(OutsideText::title(reaction.title));
    setFocusPolicy(Qt::TabFocus);

    auto *layout = new QVBoxLayout(this);
    // The margins leave room outside cardRect for the selection shadow and focus ring. The card is
    // moved up a hairline, giving more room below, where the shadow is offset.
    layout->setContentsMargins(kShadowRoom, kShadowRoom - Theme::Space::hairline, kShadowRoom,
        kShadowRoom + Theme::Space::hairline);
    layout->setSpacing(0);

    m_stageArea = new QWidget(this);
    // This height matches the tinted band that paintEvent fills.
    m_stageArea->setFixedHeight(kStageTop + kStageHeight);
    auto *stageLayout = new QVBoxLayout(m_stageArea);
    stageLayout->setContentsMargins(CardStage::kBorderRoom, kStageTop, CardStage::kBorderRoom, 0);
    // The ground is the band's translucent tint turned opaque, so the stage matches the band
    // around it.
    m_stage = new CardStage(services, overSurface(m_tint, kStageTintOpacity), m_stageArea);
    // The card paces the stage's frames itself, through frameDue, nextChange and drawFrame.
    m_stage->setDrivenByOwner(true);
    m_stage->setFixedHeight(kStageHeight);
    // The catalogue's own entry: the card's reaction may be a copy.
    m_stage->setChoice({ &CharacterReaction::resolve(reaction.kind, reaction.emotion, reaction.id),
        false, true, true });
    stageLayout->addWidget(m_stage);
    // The badge is 28 px square; placeBadge keeps it 12 px from the stage area's top and right
    // edges.
    m_badge
        = new SymbolView(QStringLiteral("checkmark"), 12, Qt::white, QSize(28, 28), m_stageArea);
    m_badge->setBackground(Theme::accent());
    m_badge->setAccessibleName(QStringLiteral("Selected reaction"));
    m_badge->hide();
    layout->addWidget(m_stageArea);

    auto *info = new QVBoxLayout;
    info->setContentsMargins(Theme::Space::comfortable, Theme::Space::comfortable,
        Theme::Space::comfortable, Theme::Space::comfortable);
    info->setSpacing(Theme::Space::snug);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(Theme::rounded(Theme::TextSize::title3, QFont::Bold));
    Ui::setText(m_title, reaction.title);
    Theme::setForeground(m_title, Theme::ink());
    info->addWidget(m_title);

    m_dialogue = new QLabel(this);
    m_dialogue->setTextFormat(Qt::PlainText);
    m_dialogue->setWordWrap(true);
    m_dialogue->setFont(Theme::subheadline());
    m_dialogue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dialogue->setFixedHeight(30);
    // The size hint is ignored horizontally, so a long line cannot widen the card. The text is
    // elided to the width it is given.
    m_dialogue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Theme::setForeground(m_dialogue, Theme::secondary());
    info->addWidget(m_dialogue);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(Theme::Space::compact);
    m_use = Buttons::prominent(QStringLiteral("Use"));
    m_use->setParent(this);
    m_use->setFont(Theme::font(Theme::TextSize::callout, QFont::DemiBold));
    m_use->setPadding(Theme::Space::tiny, Theme::Space::compact);
    m_use->setAccessibleName(QStringLiteral("Use ") + OutsideText::title(reaction.title));
    // Both buttons ignore their size hints and get stretch 1, so they share the row equally.
    m_use->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_preview = new ShapeButton(QStringLiteral("Preview"), this);
    m_preview->setSymbol(QStringLiteral("play"));
    m_preview->setFont(Theme::font(Theme::TextSize::callout, QFont::Medium));
    m_preview->setLook({ .foreground = Theme::accent(),
        .fill = Theme::withAlpha(m_tint, 0.06),
        .stroke = Theme::withAlpha(Theme::ink(), 0.05),
        .radius = Theme::Radius::medium });
    m_preview->setPadding(Theme::Space::tiny, Theme::Space::compact);
    m_preview->setAccessibleName(QStringLiteral("Preview ") + OutsideText::title(reaction.title));
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    buttons->addWidget(m_use, 1);
    buttons->addWidget(m_preview, 1);
    info->addLayout(buttons);
    layout->addLayout(info);

    // Button clicks are passed on as the card's own signals.
    connect(m_use, &QAbstractButton::clicked, this, &ReactionCard::useRequested);
    connect(m_preview, &QAbstractButton::clicked, this, &ReactionCard::previewRequested);
}

// A card that is not animated never needs a frame, and one never drawn needs one at once. Without
// a recorded change time, nothing is due until setLook clears the record.
bool ReactionCard::frameDue() const
{
    if (!m_stage->animated())
        return false;
    if (!m_drawnAt)
        return true;
    const double elapsed = m_stage->elapsed();
    // A clock set back shows the scene from another moment: drawn again at once.
    return elapsed < *m_drawnAt || (m_changesAt && elapsed >= *m_changesAt);
}

// Gives the wait until the next redraw, in the stage's elapsed units. Drawn at 1.0 with a change
// at 1.5, at 1.2 this gives 0.3.
std::optional<double> ReactionCard::nextChange() const
{
    if (!m_stage->animated())
        return std::nullopt;
    if (frameDue())
        return 0.0;
    if (!m_changesAt)
        return std::nullopt;
    return *m_changesAt - m_stage->elapsed();
}

// Stores the next change as an absolute time. At elapsed 2.0, with the stage reporting 0.25,
// m_changesAt becomes 2.25.
void ReactionCard::drawFrame()
{
    const double elapsed = m_stage->elapsed();
    const std::optional<double> next = m_stage->nextChange();
    m_drawnAt = elapsed;
    m_changesAt = next ? std::optional<double>(elapsed + *next) : std::nullopt;
    m_stage->updatePicture();
}

// Each part is applied only when it differs, so repeated calls with the same look cost nothing.
void ReactionCard::setLook(bool selected, bool animated, AppLanguage language)
{
    if (m_animated != animated) {
        m_animated = animated;
        MidBodyScene::Choice choice = m_stage->choice();
        choice.enabled = animated;
        m_stage->setChoice(choice);
        // Clearing the record makes frameDue true at once for an animated card.
        m_drawnAt.reset();
        m_changesAt.reset();
    }
    if (m_language != language) {
        m_language = language;
        updateDialogue();
    }
    if (m_selected != selected) {
        m_selected = selected;
        m_badge->setVisible(selected);
        placeBadge();
        // Only the selected flag is reported as changed. update() repaints the shadow and border.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        update();
    }
}

void ReactionCard::updateDialogue()
{
    // Nothing is shown until setLook has supplied a language.
    if (!m_language)
        return;
    const QString line = CharacterPageRules::dialogueLine(m_reaction, *m_language);
    Ui::setToolTip(m_dialogue, line);
    // The tooltip holds the whole line, and the label shows it capped by OutsideText and elided to
    // two lines at the current width. resizeEvent calls this again when the width changes.
    m_dialogue->setText(elideToLines(OutsideText::shown(line, OutsideText::kMessageMaximum),
        m_dialogue->font(), m_dialogue->width(), 2));
}

void ReactionCard::placeBadge()
{
    m_badge->move(m_stageArea->width() - 12 - 28, 12);
    m_badge->raise();
}

void ReactionCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
    updateDialogue();
}

// The widget minus the layout margins; the shadow and focus ring are painted in those margins.
QRectF ReactionCard::cardRect() const
{
    const QMargins margins = layout()->contentsMargins();
    return QRectF(rect().marginsRemoved(margins));
}

void ReactionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);

    if (m_selected) {
        // A soft accent shadow, 2 px down, fading over 6 px.
        for (int i = 6; i >= 1; --i) {
            QPainterPath ring;
            ring.addRoundedRect(
                card.translated(0, 2).adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
            painter.fillPath(ring, Theme::withAlpha(Theme::accent(), 0.12 / 6));
        }
    }
    painter.fillPath(shape, Theme::surface());
    painter.save();
    // Clipping keeps the band's top corners inside the rounded shape.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(card.left(), card.top(), card.width(), kStageTop + kStageHeight),
        Theme::withAlpha(m_tint, kStageTintOpacity));
    painter.restore();

    const qreal width = m_selected ? 2 : 1;
    // The border is inset by 1 plus half the pen, so the stroke stays inside the card: 2 px in for
    // the 2 px selected pen.
    const QRectF border
        = card.adjusted(1 + width / 2, 1 + width / 2, -1 - width / 2, -1 - width / 2);
    painter.setPen(
        QPen(m_selected ? Theme::accent() : Theme::withAlpha(Theme::ink(), 0.04), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(border, kRadius - 1, kRadius - 1);
    // Tab reaches the card itself: its ring sits just outside, apart from the chosen
    // card's own outline.
    if (hasFocus())
        FocusRing::paint(painter, card.adjusted(-4, -4, 4, 4), kRadius + 4);
}

void ReactionCard::mousePressEvent(QMouseEvent *event)
{
    // Taken, so the release comes back here and selects the card.
    if (event->button() == Qt::LeftButton && cardRect().contains(event->position()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ReactionCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press inside followed by a release outside the card selects nothing.
    if (event->button() == Qt::LeftButton && cardRect().contains(event->position())) {
        event->accept();
        emit selectRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
