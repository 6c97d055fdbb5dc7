// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/superpower_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "model/outside_text.h"
#include "superpowers/core/superpower_section_rules.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/time_field.h"

using namespace Qt::Literals::StringLiterals;
namespace Rules = SuperpowerSectionRules;

namespace
{

// Builds one list row for a superpower and turns its widgets' actions into signals; it stores no
// setting itself. The constructor lays out a title button beside a switch, a subtitle, an extra
// control picked by the definition's trigger, and a preview button. show() writes a stored setting
// back into those widgets with their signals blocked, so a refresh never comes back as a change.
// Between show() calls the work stepper keeps its minutes in m_workMinutes. resizeEvent elides the
// title to the room it has, and paintEvent fills the rounded background that setSelected tints.
constexpr int kPadding = 14;
constexpr qreal kRadius = Theme::Radius::tile;

QLabel *caption(const QString &text)
{
    // Small secondary-coloured text, used for the subtitle and the trigger notes below it.
    return Ui::label(text, Theme::caption(), Theme::secondary(), true);
}

QToolButton *stepButton(const QString &text, const QString &name)
{
    // The buttons show only a sign, so the accessible name carries the meaning. Both are a fixed
    // 26×22, so − and + match in size.
    auto *button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(name);
    button->setFixedSize(26, 22);
    button->setFont(Theme::font(Theme::TextSize::body, QFont::DemiBold));
    return button;
}

} // namespace

SuperpowerRow::SuperpowerRow(const SuperpowerDefinition &definition, QWidget *parent)
    : QFrame(parent)
    , m_definition(definition)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(Theme::Space::compact);

    auto *top = new QHBoxLayout;
    top->setSpacing(Theme::Space::small);
    // A title from the file reaches a button: "&" must not become a mnemonic.
    m_title = new QPushButton(Symbols::icon(definition.symbol, Theme::ink(), 16),
        Ui::literalAmpersands(definition.title));
    // A flat button reads as a heading but still emits clicked, which becomes chosen().
    m_title->setFlat(true);
    m_title->setFont(Theme::headline());
    m_title->setCursor(Qt::PointingHandCursor);
    Ui::setToolTip(m_title, definition.title);
    // A zero minimum and an Ignored horizontal policy let the layout shrink the title below its
    // text width. resizeEvent then elides the text to fit.
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_title->setStyleSheet(u"text-align: left; padding: 0; border: none;"_s);
    m_switch = new SwitchControl;
    m_switch->setAccessibleName(u"Enable "_s + OutsideText::title(definition.title));
    top->addWidget(m_title, 1);
    top->addWidget(m_switch, 0, Qt::AlignVCenter);
    layout->addLayout(top);
    // The break points are Kelvo's own format characters: set after the outside text lost its.
    QLabel *subtitle = caption({});
    subtitle->setText(OutsideText::breakable(
        OutsideText::shown(definition.subtitle, OutsideText::kMessageMaximum)));
    // Ignored horizontally, so a long subtitle wraps instead of widening the row.
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(subtitle);

    // Only these three triggers add anything. For any other trigger, m_mealTime and m_workLabel
    // stay null, and show() checks both before using them.
    if (definition.trigger == "battery"_L1) {
        layout->addWidget(
            caption(u"At 10% or lower, once per battery cycle. Only while unplugged."_s));
    } else if (definition.trigger == "meal"_L1) {
        auto *row = new QHBoxLayout;
        auto *label = Ui::label(u"Meal time"_s, Theme::body(), Theme::ink());
        m_mealTime = new TimeField;
        m_mealTime->setDisplayFormat(u"HH:mm"_s);
        m_mealTime->setAccessibleName(u"Meal time"_s);
        label->setBuddy(m_mealTime);
        row->addWidget(label);
        row->addWidget(m_mealTime);
        row->addStretch();
        layout->addLayout(row);
        // Every time change is reported as hour and minute. show() blocks this signal while it
        // sets the stored time, so only user edits reach the section.
        connect(m_mealTime, &QDateTimeEdit::timeChanged, this,
            [this](QTime time) { emit mealTimeChanged(time.hour(), time.minute()); });
    } else if (definition.trigger == "work"_L1) {
        m_workStepper = new QWidget;
        auto *row = new QHBoxLayout(m_workStepper);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Theme::Space::xsmall);
        // Until the first show(), the label uses the default of 50 minutes.
        m_workLabel
            = Ui::label(Rules::workStepperLabel(m_workMinutes), Theme::body(), Theme::ink());
        // The stepper container is named by the label's text; show() renames it whenever the
        // minutes change.
        m_workStepper->setAccessibleName(m_workLabel->text());
        m_fewer = stepButton(u"−"_s, u"Shorten work session"_s);
        m_more = stepButton(u"+"_s, u"Lengthen work session"_s);
        row->addWidget(m_workLabel);
        row->addStretch();
        row->addWidget(m_fewer);
        row->addWidget(m_more);
        FocusRing::showOn(m_workStepper, 6);
        layout->addWidget(m_workStepper);
        layout->addWidget(caption(
            u"Five minutes away resets your work session. Sleep and screen lock pause tracking."_s));
        // Moves by one kWorkStep, clamped to [kWorkMinimum, kWorkMaximum], and emits only when the
        // value would change. At the maximum, + clamps back to the same value and emits nothing.
        // m_workMinutes is not changed here; it changes only when the section stores the setting
        // and calls show() again.
        const auto step = [this](int direction) {
            const qint64 next = std::clamp<qint64>(m_workMinutes + direction * Rules::kWorkStep,
                Rules::kWorkMinimum, Rules::kWorkMaximum);
            if (next != m_workMinutes)
                emit workMinutesChanged(next);
        };
        connect(m_fewer, &QToolButton::clicked, this, [step] { step(-1); });
        connect(m_more, &QToolButton::clicked, this, [step] { step(1); });
    }

    m_preview = new QPushButton(u"Preview at notch"_s);
    m_preview->setFont(Theme::caption());
    m_preview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(m_preview, 0, Qt::AlignLeft);

    // The row only forwards these actions; the section decides what each one does.
    connect(m_title, &QPushButton::clicked, this, &SuperpowerRow::chosen);
    connect(m_switch, &SwitchControl::toggled, this, &SuperpowerRow::enabledChanged);
    connect(m_preview, &QPushButton::clicked, this, &SuperpowerRow::previewRequested);
}

// Each write happens under its own QSignalBlocker. Without the blockers, displaying a setting
// would emit enabledChanged or mealTimeChanged and write the same value back.
void SuperpowerRow::show(const SuperpowerSetting &setting, int mealHour, int mealMinute)
{
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(setting.enabled);
    }
    // Only meal rows have the time field.
    if (m_mealTime) {
        const QSignalBlocker block(m_mealTime);
        m_mealTime->setTime(QTime(mealHour, mealMinute));
    }
    if (m_workLabel) {
        // The stored minutes become the base that the next step() counts from.
        m_workMinutes = setting.workMinutes;
        Ui::setText(m_workLabel, Rules::workStepperLabel(m_workMinutes));
        m_workStepper->setAccessibleName(m_workLabel->text());
        // A limit disables its button. With minutes at kWorkMinimum, − is greyed out and + stays
        // active.
        m_fewer->setEnabled(m_workMinutes > Rules::kWorkMinimum);
        m_more->setEnabled(m_workMinutes < Rules::kWorkMaximum);
    }
}

void SuperpowerRow::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so the title's width below is already the resized one.
    QFrame::resizeEvent(event);
    // The title never widens the row: it is elided to the room left beside the switch.
    const int room = std::max(0, m_title->width() - m_title->iconSize().width() - 8);
    // The raw title is measured and elided first, then its ampersands are escaped for the button.
    // The shown text therefore matches the measured one.
    const QString title = Ui::literalAmpersands(
        m_title->fontMetrics().elidedText(m_definition.title, Qt::ElideRight, room));
    // The text is set only when the elided result differs.
    if (m_title->text() != title)
        m_title->setText(title);
}

void SuperpowerRow::setSelected(bool selected)
{
    // Repaints only when the highlight actually changes.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void SuperpowerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // No outline is drawn. A selected row gets an 8% accent fill; any other row gets a faint 2.5%
    // white.
    painter.setBrush(
        m_selected ? Theme::withAlpha(Theme::accent(), 0.08) : Theme::withAlpha(Qt::white, 0.025));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
