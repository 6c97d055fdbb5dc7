// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/soft_reminder_bubble.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "companion/bubble_buttons.h"
#include "companion/companion_geometry.h"
#include "companion/companion_shapes.h"
#include "model/outside_text.h"
#include "ui/theme/readable_color.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

namespace BubbleText
{

namespace
{
constexpr double kLineSpacing = 4;

// Lays the text out line by line; calls `line` with each laid-out line and its top.
template <typename LineFn>
double layOut(const QString &text, double width, QTextLayout &layout, LineFn line)
{
    // Empty text has no lines and height 0; the layout is left unset.
    if (text.isEmpty())
        return 0;
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    // Words longer than the width break mid-word, so no line exceeds it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    bool first = true;
    for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine()) {
        next.setLineWidth(width);
        if (!first)
            y += kLineSpacing;
        first = false;
        next.setPosition(QPointF(0, y));
        line(next);
        y += next.height();
    }
    layout.endLayout();
    return std::ceil(y);
}
} // namespace

QFont font()
{
    return Theme::font(Theme::TextSize::figure, QFont::Medium);
}

double height(const QString &text, double width)
{
    QTextLayout layout;
    // Measures only; the lines need no handling.
    return layOut(text, width, layout, [](const QTextLine &) {});
}

void draw(QPainter &painter, const QString &text, const QRectF &area, double offset)
{
    QTextLayout layout;
    // The same layout as height(), so what is drawn matches the measured scroll range.
    layOut(text, area.width(), layout, [](const QTextLine &) {});
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(SoftReminderBubble::messageColour());
    // Scrolling moves the origin up; lines above the area are skipped and, since lines come in
    // order, the first one below ends the loop. The clip trims lines only partly inside.
    const QPointF origin = area.topLeft() - QPointF(0, offset);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF place = line.rect().translated(origin);
        if (place.bottom() < area.top())
            continue;
        if (place.top() > area.bottom())
            break;
        line.draw(&painter, origin);
    }
    painter.restore();
}

} // namespace BubbleText

namespace
{
// The panel never makes a bubble narrower than 160.
constexpr int kNarrowestMeasured = 120;

QFont buttonFont(QFont::Weight weight)
{
    return Theme::font(Theme::TextSize::body, weight);
}
} // namespace

// The title height is the demi-bold button font's line height, measured once and fed to every
// layout.
SoftReminderBubble::SoftReminderBubble(const QString &message, const QString &laterTitle,
    bool showsLater, Action onOkay, Action onLater, Action onClose, QWidget *parent)
    : QWidget(parent)
    , m_message(OutsideText::shown(message, OutsideText::kMessageMaximum))
    , m_titleHeight(QFontMetricsF(buttonFont(QFont::DemiBold)).height())
    , m_showsLater(showsLater)
    , m_onOkay(std::move(onOkay))
    , m_onLater(std::move(onLater))
    , m_onClose(std::move(onClose))
{
    // The cross's colour is picked to stay readable on the bubble's fill.
    m_close = new SymbolButton(QStringLiteral("xmark"), 12,
        Theme::readableOn(QColor::fromRgbF(0, 0, 0, 0.48), fillColour(), Theme::kSymbolAsDrawn),
        this);
    m_close->setAccessibleName(tr("Dismiss reminder"));
    m_okay = new CapsuleButton(
        tr("Okay, Kelvo"), green(), Qt::white, buttonFont(QFont::DemiBold), this);
    // Its label first, as speech control calls it, then what it does.
    m_okay->setAccessibleName(
        tr("Okay, Kelvo") + QStringLiteral(", ") + tr("Acknowledge reminder"));
    m_later = new CapsuleButton(
        laterTitle, laterColour(), QColor::fromRgbF(0, 0, 0, 0.7), buttonFont(QFont::Medium), this);
    m_later->setAccessibleName(laterTitle);
    Ui::setToolTip(m_later, tr("Remind me in 10 minutes"));
    // Built even when hidden, so setShowsLater only toggles it.
    m_later->setVisible(showsLater);

    // Each callback is read at click time, so setActions takes effect without reconnecting; an
    // empty one does nothing.
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_okay, &QAbstractButton::clicked, this, [this] {
        if (m_onOkay)
            m_onOkay();
    });
    connect(m_later, &QAbstractButton::clicked, this, [this] {
        if (m_onLater)
            m_onLater();
    });
    // Escape anywhere in the window acts as the close button.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (m_onClose)
            m_onClose();
    });

    setAccessibleName(OutsideText::named(m_message, OutsideText::kMessageMaximum));
    // Fixed width; the height follows heightForWidth.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    relayout();
}

QColor SoftReminderBubble::green()
{
    return QColor::fromRgbF(0.30f, 0.43f, 0.32f);
}

QColor SoftReminderBubble::fillColour()
{
    return QColor::fromRgbF(1.0f, 0.995f, 0.985f);
}

QColor SoftReminderBubble::laterColour()
{
    return QColor::fromRgbF(0.94f, 0.91f, 0.86f);
}

QColor SoftReminderBubble::messageColour()
{
    return QColor::fromRgbF(0.12f, 0.14f, 0.12f);
}

void SoftReminderBubble::setMessage(const QString &message)
{
    const QString shown = OutsideText::shown(message, OutsideText::kMessageMaximum);
    // Compared after capping, so a new message that caps to the same text keeps the scroll
    // position.
    if (shown == m_message)
        return;
    m_message = shown;
    // A new message starts at its top.
    m_scroll = 0;
    setAccessibleName(OutsideText::named(shown, OutsideText::kMessageMaximum));
    relayout();
    updateGeometry();
    update();
}

void SoftReminderBubble::setHeightLimit(int limit)
{
    if (limit == m_heightLimit)
        return;
    m_heightLimit = limit;
    relayout();
    updateGeometry();
    update();
}

bool SoftReminderBubble::messageScrolls() const
{
    return scrollRange() > 0;
}

double SoftReminderBubble::scrollRange() const
{
    const Measures m = measure(width());
    // Rounded up: 130.4 of text with 90 shown gives 41.
    return std::max(std::ceil(m.text - m.shown), 0.0);
}

SoftReminderBubble::Measures SoftReminderBubble::measure(int width) const
{
    Measures m;
    const double title = m_titleHeight;
    // Wrapping the message is the costly part and the panel asks every second. Narrower
    // than a bubble can be, the widget has not been given its size yet: a line a glyph
    // wide would cost as many lines as the message has characters, for nothing shown.
    if (m_wrapped.width != width || m_wrapped.message != m_message)
        m_wrapped = { m_message, width,
            width < kNarrowestMeasured
                ? 0
                : BubbleText::height(m_message, CompanionGeometry::messageWidth(width)) };
    // The cached height is keyed on message and width only; the height limit and the Later row
    // reuse it.
    m.text = m_wrapped.height;
    // The height limit and the Later row decide how much of the text fits; the layout is then
    // built around that height.
    m.shown
        = CompanionGeometry::shownMessageHeight(width, m.text, title, m_showsLater, m_heightLimit);
    m.layout = CompanionGeometry::bubbleLayout(width, m.shown, title, m_showsLater);
    return m;
}

void SoftReminderBubble::wheelEvent(QWheelEvent *event)
{
    const double range = scrollRange();
    // Ignored so a parent can scroll when the message fits entirely.
    if (range <= 0) {
        event->ignore();
        return;
    }
    // A notch of the wheel moves three lines; a touchpad gives its own pixels.
    const double line = QFontMetricsF(BubbleText::font()).lineSpacing() + 4;
    // One notch reports 120, so with a line spacing of 18 it moves 3 × 22 = 66. Wheel down gives a
    // negative delta and scrolls further in.
    const double delta = !event->pixelDelta().isNull() ? event->pixelDelta().y()
                                                       : event->angleDelta().y() / 120.0 * 3 * line;
    const double scroll = std::clamp(m_scroll - delta, 0.0, range);
    // Accepted even at either end so the wheel does not pass to the parent.
    event->accept();
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    update();
}

void SoftReminderBubble::setLaterTitle(const QString &title)
{
    m_later->setText(title);
    m_later->setAccessibleName(title);
}

void SoftReminderBubble::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    // Painter opacity does not reach child widgets, so each button is told as well.
    m_close->setOpacity(opacity);
    m_okay->setOpacity(opacity);
    m_later->setOpacity(opacity);
    update();
}

void SoftReminderBubble::setShowsLater(bool shows)
{
    if (shows == m_showsLater)
        return;
    m_showsLater = shows;
    m_later->setVisible(shows);
    relayout();
}

void SoftReminderBubble::setActions(Action onOkay, Action onLater, Action onClose)
{
    m_onOkay = std::move(onOkay);
    m_onLater = std::move(onLater);
    m_onClose = std::move(onClose);
}

int SoftReminderBubble::heightForWidth(int width) const
{
    // Rounded up so the message never loses a fraction of a pixel.
    return int(std::ceil(measure(width).layout.height));
}

QSize SoftReminderBubble::sizeHint() const
{
    // The hint uses 300 as a nominal width.
    return QSize(300, heightForWidth(300));
}

void SoftReminderBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The buttons are placed for the new width.
    relayout();
}

void SoftReminderBubble::relayout()
{
    const Measures m = measure(width());
    const auto &layout = m.layout;
    // A new width or height limit can shrink the range, so the scroll is clamped back into it.
    m_scroll = std::clamp(m_scroll, 0.0, std::max(std::ceil(m.text - m.shown), 0.0));
    m_close->setGeometry(layout.close.toRect());
    m_okay->setGeometry(layout.okay.toRect());
    // Later is placed only while it shows.
    if (m_showsLater)
        m_later->setGeometry(layout.later.toRect());
}

void SoftReminderBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    // The speech-bubble path covers the whole widget rect.
    painter.fillPath(SpeechBubbleShape::path(body), fillColour());

    const Measures m = measure(width());
    const auto &layout = m.layout;
    if (width() >= kNarrowestMeasured) // else not measured either: nothing shows
        BubbleText::draw(painter, m_message, layout.message, m_scroll);
    painter.fillRect(layout.hairline, QColor::fromRgbF(0, 0, 0, 0.055));
    // The thumb shows only when the text overflows; m.text > 0 also guards the division below.
    if (m.text > m.shown && m.text > 0) {
        // A slim thumb in the gap beside the text says there is more, and how far along.
        const QRectF area = layout.message;
        // Thumb length is proportional, with a 16 minimum: a 90-tall area showing 90 of 180 gives
        // 45, travelling 45 as the scroll goes from 0 to 90.
        const double length = std::max(area.height() * m.shown / m.text, 16.0);
        const double travel = area.height() - length;
        const double range = std::max(std::ceil(m.text - m.shown), 1.0);
        // The thumb is 3 wide and sits 4 right of the text.
        const QRectF thumb(area.right() + 4, area.top() + travel * m_scroll / range, 3, length);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.28));
        constexpr qreal kThumbRadius = 1.5;
        painter.drawRoundedRect(thumb, kThumbRadius, kThumbRadius);
    }
}
