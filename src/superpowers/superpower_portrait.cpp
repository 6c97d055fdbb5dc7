// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/superpower_portrait.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "companion/mid_body_companion.h"
#include "model/character/character_reaction.h"
#include "platform/reduce_motion.h"
#include "superpowers/core/superpower_section_rules.h"
#include "ui/theme/theme.h"
#include "ui/widgets/symbol_view.h"

namespace Rules = SuperpowerSectionRules;

namespace
{

// The portrait reads as one picture: its caption and companion are not separate stops.
class PortraitAccessible : public QAccessibleWidget
{
public:
    // The Graphic role presents the portrait as one picture.
    explicit PortraitAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }
    // With no children, assistive tools see only this element and its accessible name.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

QAccessibleInterface *portraitFactory(const QString &className, QObject *object)
{
    // Other classes get nullptr, so other factories or the default interfaces handle them.
    if (className == QLatin1String("SuperpowerPortrait") && object && object->isWidgetType())
        return new PortraitAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

// Only a pointer to reduceMotion is kept, so it must outlive the portrait.
SuperpowerPortrait::SuperpowerPortrait(const SuperpowerDefinition &definition, bool animated,
    const Clock &clock, const ReduceMotion &reduceMotion, const FrameTickers &frames,
    const QString &characterName, QWidget *parent)
    : QWidget(parent)
    , m_definition(definition)
    , m_animated(animated)
    , m_reduceMotion(&reduceMotion)
{
    installAccessibility();
    setAccessibleName(Rules::portraitAccessibleName(characterName, definition.title));

    // Both the symbol and the caption take the warning or accent colour chosen by the cue.
    const Rules::Caption caption = Rules::caption(definition.cue);
    const QColor color = caption.warning ? Theme::warningText() : Theme::accent();
    auto *captionRow = new QHBoxLayout;
    captionRow->setSpacing(Theme::Space::button);
    m_symbol = new SymbolView(definition.symbol, 12, color, QSize(14, 14));
    m_caption = new QLabel(caption.text);
    // Plain text keeps the caption from being read as rich text.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(Theme::font(Theme::TextSize::callout, QFont::DemiBold));
    Theme::setForeground(m_caption, color);
    // The stretches on both sides centre the symbol and caption in the row.
    captionRow->addStretch();
    captionRow->addWidget(m_symbol);
    captionRow->addWidget(m_caption);
    captionRow->addStretch();

    m_companion = new MidBodyCompanion(clock, reduceMotion, frames, this);
    MidBodyScene::Choice choice;
    // The reaction is resolved from the trigger's emotion alone, and the other two inputs are left
    // empty.
    choice.reaction = &CharacterReaction::resolve(
        std::nullopt, Rules::portraitEmotion(definition.trigger), std::nullopt);
    choice.enabled = animated;
    m_companion->setChoice(choice);
    m_companion->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Theme::Space::compact, 0, 0);
    layout->setSpacing(Theme::Space::small);
    layout->addLayout(captionRow);
    // A stretch of 1 gives the companion all the height the caption row leaves.
    layout->addWidget(m_companion, 1);

    // The timer is not started here; updateTimeline starts it once the portrait is shown.
    m_timeline.setInterval(Rules::kPortraitIntervalMs);
    connect(&m_timeline, &QTimer::timeout, m_companion, &MidBodyCompanion::advance);
    // A change in Reduce Motion is checked again at once.
    connect(&reduceMotion, &ReduceMotion::changed, this, &SuperpowerPortrait::updateTimeline);
}

void SuperpowerPortrait::installAccessibility()
{
    // The static initialiser runs once per process, so the factory is installed once however many
    // portraits exist.
    static const bool installed = [] {
        QAccessible::installFactory(portraitFactory);
        return true;
    }();
    (void)installed;
}

void SuperpowerPortrait::setCharacterName(const QString &characterName)
{
    const QString name = Rules::portraitAccessibleName(characterName, m_definition.title);
    // The name is set only when it differs, so an equal name is not set again.
    if (name != accessibleName())
        setAccessibleName(name);
}

void SuperpowerPortrait::setAnimated(bool animated)
{
    // An unchanged value returns before touching the companion or the timer.
    if (animated == m_animated)
        return;
    m_animated = animated;
    // The current choice is copied so its reaction stays and only enabled changes.
    MidBodyScene::Choice choice = m_companion->choice();
    choice.enabled = animated;
    m_companion->setChoice(choice);
    updateTimeline();
}

QString SuperpowerPortrait::captionText() const
{
    return m_caption->text();
}

void SuperpowerPortrait::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The base handler runs first; updateTimeline then reads the new visibility.
    updateTimeline();
}

void SuperpowerPortrait::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding stops the timer, so a hidden portrait does not advance.
    updateTimeline();
}

void SuperpowerPortrait::updateTimeline()
{
    // The timer runs only when animation is on, Reduce Motion is off and the widget is visible.
    const bool run = m_animated && !m_reduceMotion->reduceMotion() && isVisible();
    // An active timer is left alone, so a repeated show does not restart its interval.
    if (run && !m_timeline.isActive())
        m_timeline.start();
    else if (!run)
        m_timeline.stop();
}
