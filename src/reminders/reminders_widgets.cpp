// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/reminders_widgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/outside_text.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/readable_color.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/ring_view.h"
#include "ui/widgets/shape_button.h"

BadgeLabel::BadgeLabel(const QFont &font, QMargins padding, qreal radius, QWidget *parent)
    : QLabel(parent)
    , m_radius(radius)
{
    setFont(font);
    // Plain text, so a badge's words are never read as rich text.
    setTextFormat(Qt::PlainText);
    // Framed labels indent their text by half an "x" and are a whole "x" wider: the
    // badges keep that balance.
    const int x = QFontMetrics(font).horizontalAdvance(QLatin1Char('x'));
    // The "x" width is split so an odd width loses no pixel. When "x" is 7 px wide, the left gets
    // 3 extra and the right 4.
    setContentsMargins(padding + QMargins(x / 2, 0, x - x / 2, 0));
}

void BadgeLabel::setColors(const QColor &text, const QColor &fill)
{
    // Skips the repaint when neither the fill nor the label's WindowText colour would change.
    if (fill == m_fill && palette().color(QPalette::WindowText) == text)
        return;
    m_fill = fill;
    Theme::setForeground(this, text);
    update();
}

void BadgeLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    QLabel::paintEvent(event);
}

namespace
{
// The symbol sits in a frame 4 px wider than itself, then a gap before the text.
constexpr int kSymbolFrame = 4;
constexpr int kSymbolGap = 5;
} // namespace

SymbolLine::SymbolLine(const QString &symbol, int pixels, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_pixels(pixels)
    , m_color(color)
{
    // A fixed vertical policy keeps the line at its hinted height, whatever room the layout
    // offers.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SymbolLine::setText(const QString &text)
{
    // The stored text is the shortened, shown form, so comparing it skips relayout and repaint
    // when nothing visible changes.
    const QString shown = OutsideText::shown(text, OutsideText::kTitleMaximum);
    if (shown == m_text)
        return;
    m_text = shown;
    setAccessibleName(shown);
    // The width hint depends on the text, so the layout must ask again.
    updateGeometry();
    update();
}

QSize SymbolLine::sizeHint() const
{
    const int side = m_pixels + kSymbolFrame;
    // With 16-pixel symbols the frame is 20 px square. The width is 20 + 5 + the text's advance,
    // and the height is the larger of 20 and the font's height.
    return { side + kSymbolGap + fontMetrics().horizontalAdvance(m_text),
        std::max(side, fontMetrics().height()) };
}

QSize SymbolLine::minimumSizeHint() const
{
    // The minimum width is only the framed symbol, so the text may be elided away entirely in a
    // narrow layout.
    const int side = m_pixels + kSymbolFrame;
    return { side, sizeHint().height() };
}

void SymbolLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int side = m_pixels + kSymbolFrame;
    // The frame is centred vertically, and the symbol sits half the frame's extra width inside it.
    const int frameTop = (height() - side) / 2;
    painter.drawPixmap(QRect(kSymbolFrame / 2, frameTop + kSymbolFrame / 2, m_pixels, m_pixels),
        Symbols::pixmap(m_symbol, m_pixels, m_color, devicePixelRatioF()));
    const QRect textBox(side + kSymbolGap, 0, width() - side - kSymbolGap, height());
    const QFontMetrics fm = fontMetrics();
    // The text is elided at the right only when it overflows the space after the symbol and gap.
    const QString shown = fm.horizontalAdvance(m_text) <= textBox.width()
        ? m_text
        : fm.elidedText(m_text, Qt::ElideRight, textBox.width());
    painter.setPen(m_color);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

SummaryRing::SummaryRing(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(108, 108);
}

void SummaryRing::setFraction(double fraction)
{
    // NaN and infinities draw as an empty ring, and values are clamped, so 1.3 draws full. An
    // unchanged value triggers no repaint.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f == m_fraction)
        return;
    m_fraction = f;
    update();
}

void SummaryRing::paintEvent(QPaintEvent *)
{
    constexpr qreal kLine = 10;
    QPainter painter(this);
    // The sweep runs clockwise from the top: cyan at the start, the accent at the end.
    Rings::draw(painter, QRectF(rect()).center(),
        { width() - kLine, kLine, m_fraction, Theme::accent(),
            Theme::withAlpha(Theme::ink(), 0.06) },
        Theme::cyan());
}

DayButton::DayButton(const QString &letter, const QString &name, QWidget *parent)
    : QAbstractButton(parent)
    , m_name(name)
{
    // Accessible controls are installed before this button is marked as carrying a selection
    // value.
    AccessibleControls::install();
    AccessibleControls::setSelectionValue(this);
    // Checkable so that the chosen state is a state for screen readers; the editor's
    // state decides it on every click.
    setCheckable(true);
    setText(letter);
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Theme::font(Theme::TextSize::figure, QFont::DemiBold));
    setAccessibleName(name);
}

void DayButton::setSelected(bool selected)
{
    // A click toggles the checked state by itself, so it can differ from `m_selected` until the
    // editor calls back. The check is synced first, while the announcement and repaint happen only
    // when the selection really changes.
    if (selected != isChecked())
        setChecked(selected);
    if (selected == m_selected)
        return;
    m_selected = selected;
    QAccessibleValueChangeEvent event(this, AccessibleControls::selectionValue(selected));
    QAccessible::updateAccessibility(&event);
    update();
}

namespace DayLooks
{

QColor circle(bool selected, const QColor &ground)
{
    // The colour is made opaque over the ground: white when selected, 7% white otherwise.
    return Theme::over(selected ? QColor(Qt::white) : Theme::withAlpha(Qt::white, 0.07), ground);
}

QColor letter(bool selected, const QColor &ground)
{
    // A selected day is black on its white circle.
    if (selected)
        return Qt::black;
    // A hair over 4.5:1, so the drawn letter, in whole 8-bit channels, still reaches it.
    constexpr double kTextContrast = 4.6;
    return Theme::readableOn(
        Theme::withAlpha(Qt::white, 0.55), circle(false, ground), kTextContrast);
}

QColor rim(const QColor &ground)
{
    // The rim is ink at 14% opacity, raised until it reaches 3:1 against the ground.
    return Theme::readableOn(Theme::withAlpha(Theme::ink(), 0.14), ground, 3.0);
}

} // namespace DayLooks

void DayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-px rim inside the widget and on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ground = Theme::canvas();
    painter.setPen(m_selected ? QPen(DayLooks::rim(ground), 1) : QPen(Qt::NoPen));
    painter.setBrush(DayLooks::circle(m_selected, ground));
    painter.drawEllipse(box);
    // The focus ring is drawn inside the circle, 2.5 px in from its edge, with or without the rim.
    if (hasFocus()) {
        painter.setPen(QPen(Theme::withAlpha(Theme::accent(), 0.6), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(2.5, 2.5, -2.5, -2.5));
    }
    painter.setFont(font());
    painter.setPen(DayLooks::letter(m_selected, ground));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

QuickButton::QuickButton(
    const QString &title, const QString &symbol, const QColor &color, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_color(color)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Theme::font(Theme::TextSize::footnote, QFont::Medium));
    setFixedHeight(76);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // What a press adds, with the title it shows: "Add work reminder".
    setAccessibleName(QStringLiteral("Add ") + title.toLower() + QStringLiteral(" reminder"));
}

void QuickButton::enterEvent(QEnterEvent *event)
{
    // The hover flag only changes the fill's opacity, so each change needs a repaint.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void QuickButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void QuickButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(hasFocus() ? QPen(Theme::withAlpha(m_color, 0.5), 1.5) : QPen(Qt::NoPen));
    // The tint deepens from 9% at rest to 13% under the pointer and 16% while pressed.
    painter.setBrush(Theme::withAlpha(m_color, isDown() ? 0.16 : (m_hover ? 0.13 : 0.09)));
    painter.drawRoundedRect(box, Theme::Radius::panel, Theme::Radius::panel);
    const QFontMetrics fm(font());
    constexpr int kSymbol = 20;
    constexpr int kSpacing = 10;
    // The symbol, gap and title are centred as one block. With a 16-px font the block is 46 px, so
    // it starts at (76 - 46) / 2 = 15.
    const int total = kSymbol + kSpacing + fm.height();
    const int top = (height() - total) / 2;
    painter.drawPixmap(QRect((width() - kSymbol) / 2, top, kSymbol, kSymbol),
        Symbols::pixmap(m_symbol, kSymbol, m_color, devicePixelRatioF()));
    painter.setFont(font());
    // The title in the shade of the colour that reads on its deepest tint (pressed).
    painter.setPen(Theme::readableOn(m_color,
        Theme::over(Theme::withAlpha(m_color, 0.16), Theme::surface()), Theme::kTextAsDrawn));
    painter.drawText(
        QRect(0, top + kSymbol + kSpacing, width(), fm.height()), Qt::AlignCenter, text());
}

Dot::Dot(const QColor &color, int side, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    // The dot is a fixed square, so the ellipse that fills it is a circle.
    setFixedSize(side, side);
}

void Dot::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Dot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()));
}

Stepper::Stepper(qint64 minimum, qint64 maximum, const QString &subject, QWidget *parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::Space::medium);
    m_label = new QLabel;
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Theme::body());
    row->addWidget(m_label);
    row->addStretch(1);
    constexpr qreal kStepRadius = 8;
    auto makeButton = [&](const QString &text, const QString &name) {
        auto *button = new ShapeButton(text);
        button->setFont(Theme::font(Theme::TextSize::title3, QFont::DemiBold));
        constexpr int kStepPaddingY = 3;
        button->setLook({ .foreground = Theme::ink(),
            .fill = Theme::withAlpha(Theme::ink(), 0.055),
            .radius = kStepRadius });
        button->setPadding(Theme::Space::medium, kStepPaddingY);
        button->setAccessibleName(name);
        row->addWidget(button);
        return button;
    };
    m_down = makeButton(QStringLiteral("\u2212"), QStringLiteral("Decrease ") + subject);
    m_up = makeButton(QStringLiteral("+"), QStringLiteral("Increase ") + subject);
    // Holds the focus of a button that reached its limit, ringed like the button was.
    FocusRing::showOn(this, kStepRadius);
    // The buttons only ask for a value. The stepper's own value changes when its owner calls
    // setValue.
    connect(m_down, &QAbstractButton::clicked, this, [this] { emit stepRequested(stepped(-1)); });
    connect(m_up, &QAbstractButton::clicked, this, [this] { emit stepRequested(stepped(1)); });
}

void Stepper::setValue(qint64 value, const QString &label)
{
    m_value = value;
    // The label text is reset only when it differs, so a repeated value causes no relayout.
    if (m_label->text() != label)
        m_label->setText(label);
    setAccessibleName(label);
    // At a limit its button disables itself; the stepper keeps the focus (ButtonKeepsFocus).
    m_down->setEnabled(value > m_minimum);
    m_up->setEnabled(value < m_maximum);
}

qint64 Stepper::stepped(int direction) const
{
    qint64 next = m_value;
    // The step is skipped at the type's extremes so it cannot overflow. The result is then
    // clamped: at 10 in 1 to 10, +1 gives 11, clamped back to 10.
    if (direction > 0 && next < std::numeric_limits<qint64>::max())
        ++next;
    else if (direction < 0 && next > std::numeric_limits<qint64>::min())
        --next;
    return std::clamp(next, m_minimum, m_maximum);
}
